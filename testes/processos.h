// What the tests that start programs and read what they leave share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs a program with its arguments, no shell between; its standard output and error are appended to
// *saida. Its exit status, 128 + the signal when a signal ended it, -1 when it could not be started.
int executar(const std::vector<std::string>& argumentos, std::string* saida);
// The whole file; empty when it cannot be read.
std::string lerArquivo(const std::filesystem::path& caminho);
