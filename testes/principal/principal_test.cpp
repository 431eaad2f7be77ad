#include "principal/principal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

_principal_opcoes ler(std::vector<std::string> argumentos) {
    std::vector<char*> argv;
    static char programa[] = "mossrover2";
    argv.push_back(programa);
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    return principal_lerOpcoes(static_cast<int>(argv.size()), argv.data());
}

TEST(Opcoes, OnlyExactArgumentsChangeTheDefaults) {
    struct Caso {
        std::vector<std::string> argumentos;
        char log, telaCheia, vsync;
    } casos[] = {
        {{}, 'N', 'N', 'S'},
        {{"-log"}, 'S', 'N', 'S'},
        {{"-telacheia"}, 'N', 'S', 'S'},
        {{"-vsyncOff"}, 'N', 'N', 'N'},
        {{"-log", "-log", "-vsyncOff", "-telacheia"}, 'S', 'S', 'N'},
        {{"-LOG", "-TelaCheia", "-vsyncoff"}, 'N', 'N', 'S'},
        {{"-logx", "log", "--log", "-vsyncOff2", ""}, 'N', 'N', 'S'},
        {{"qualquer", "-telacheia", "coisa"}, 'N', 'S', 'S'},
    };
    for (const Caso& c : casos) {
        _principal_opcoes o = ler(c.argumentos);
        std::string rotulo;
        for (const std::string& a : c.argumentos)
            rotulo += a + " ";
        EXPECT_EQ(o.log, c.log) << rotulo;
        EXPECT_EQ(o.telaCheia, c.telaCheia) << rotulo;
        EXPECT_EQ(o.vsync, c.vsync) << rotulo;
    }
}

// Runs the game binary in an empty directory and returns its exit status; stderr goes to *erros.
int executar(const std::string& argumentos, std::string* erros) {
    std::string comando =
        "cd \"$(mktemp -d)\" && \"" MOSSROVER2_BINARIO "\" " + argumentos + " 2>&1 >/dev/null";
    FILE* saida = popen(comando.c_str(), "r");
    if (!saida) return -1;
    char linha[512];
    while (fgets(linha, sizeof linha, saida))
        *erros += linha;
    int status = pclose(saida);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Programa, RunsItsStartAndShutDownAndExitsWithZero) {
    for (const char* argumentos : {"", "-log -telacheia -vsyncOff", "-desconhecida"}) {
        std::string erros;
        EXPECT_EQ(executar(argumentos, &erros), 0) << argumentos;
    }
}

} // namespace
