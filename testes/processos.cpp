/*
 * Runs a program through fork and exec with its standard output and error piped back, and reads a
 * whole file. executar reads the pipe until its end before it reaps the child.
 */
#include "processos.h"

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

int executar(const std::vector<std::string>& argumentos, std::string* saida) {
    int canal[2];
    if (pipe(canal) != 0) return -1;
    pid_t filho = fork();
    if (filho < 0) {
        close(canal[0]);
        close(canal[1]);
        return -1;
    }
    if (filho == 0) {
        dup2(canal[1], STDOUT_FILENO);
        dup2(canal[1], STDERR_FILENO);
        close(canal[0]);
        close(canal[1]);
        std::vector<char*> argv;
        for (const std::string& a : argumentos)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails, so the caller gets 127.
        _exit(127);
    }
    // Without closing the parent's write end, read would never see the pipe's end and the loop
    // would not finish.
    close(canal[1]);
    char bloco[4096];
    ssize_t lidos;
    while ((lidos = read(canal[0], bloco, sizeof bloco)) > 0)
        saida->append(bloco, static_cast<size_t>(lidos));
    close(canal[0]);
    int status = 0;
    waitpid(filho, &status, 0);
    // A child killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string lerArquivo(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::stringstream lido;
    lido << arquivo.rdbuf();
    return lido.str();
}
