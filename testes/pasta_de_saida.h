// Where a test writes what it leaves to be looked at (screenshots, recorded frames, logs): a folder of
// this test process's own under the system's temporary folder, made at the first call. It is removed
// when the process ends with every test it ran passed; otherwise it is kept and its path named on the
// standard error stream, next to the failure. Nothing of it lands in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace pasta_de_saida_detalhe {

inline std::string& caminho() {
    static std::string pasta;
    return pasta;
}

// The process that made the folder: a child forked after it ends without judging the tests.
inline pid_t& dono() {
    static pid_t processo = 0;
    return processo;
}

inline void arrumar() {
    const std::string& pasta = caminho();
    if (pasta.empty() || getpid() != dono()) return;
    const ::testing::UnitTest* testes = ::testing::UnitTest::GetInstance();
    if (testes->Passed()) {
        std::error_code ignorado;
        std::filesystem::remove_all(pasta, ignorado);
    } else {
        fprintf(stderr, "What the tests left to look at: %s\n", pasta.c_str());
    }
}

} // namespace pasta_de_saida_detalhe

// The folder's path, without a trailing slash.
inline const std::string& pastaDeSaida() {
    std::string& pasta = pasta_de_saida_detalhe::caminho();
    if (pasta.empty()) {
        std::string modelo = (std::filesystem::temp_directory_path() / "mossrover2-testes-XXXXXX").string();
        if (mkdtemp(modelo.data())) {
            pasta = modelo;
            pasta_de_saida_detalhe::dono() = getpid();
            std::atexit(pasta_de_saida_detalhe::arrumar);
        } else {
            pasta = std::filesystem::temp_directory_path().string(); // still out of the build folder
        }
    }
    return pasta;
}

// A file of that folder.
inline std::string arquivoDeSaida(const std::string& nome) {
    return pastaDeSaida() + "/" + nome;
}
