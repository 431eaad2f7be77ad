// Frame pictures written by the harness: which frames, under which names, across runs, and what happens
// when one cannot be written.
#include "motor/tempo.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> nomes(const fs::path& pasta) {
    std::vector<std::string> vistos;
    for (const auto& f : fs::directory_iterator(pasta))
        vistos.push_back(f.path().filename().string());
    std::sort(vistos.begin(), vistos.end());
    return vistos;
}

std::string nome(unsigned tempo) {
    char texto[32];
    snprintf(texto, sizeof texto, "%08u.png", tempo);
    return texto;
}

// Every third frame, counted across runs; a folder gone mid-run stops the recording with its reason,
// once, and the game goes on.
TEST(SimulacaoQuadros, EveryNthFrameAcrossRunsUntilOneCannotBeWritten) {
    fs::path pasta = fs::temp_directory_path() / ("quadros-" + std::to_string(getpid())) / "a" / "b";
    fs::remove_all(pasta.parent_path().parent_path());
    std::string erro;
    ASSERT_TRUE(simulacao_gravarQuadros(pasta.c_str(), 3, &erro)) << erro; // before the game starts
    ASSERT_TRUE(fs::is_directory(pasta));
    EXPECT_TRUE(fs::is_empty(pasta));    // the trial file is gone
    ASSERT_TRUE(simulacao_iniciar('N')); // recording draws anyway
    unsigned t0 = tempo_tempoAtual();
    EXPECT_EQ(simulacao_executar(80, 16), 5u); // frames 1 to 5: the third
    EXPECT_EQ(simulacao_executar(32, 16), 2u); // frames 6 and 7: the sixth
    EXPECT_EQ(nomes(pasta), (std::vector<std::string>{nome(t0 + 48), nome(t0 + 96)}));
    EXPECT_EQ(simulacao_pegarQuadrosGravados(&erro), 2u);
    EXPECT_EQ(erro, "");

    fs::remove_all(pasta);
    EXPECT_EQ(simulacao_executar(96, 16), 6u); // frames 8 to 13: the ninth fails, the twelfth is not tried
    EXPECT_EQ(simulacao_pegarQuadrosGravados(&erro), 2u);
    EXPECT_EQ(erro, "nao e possivel gravar o quadro " + (pasta / nome(t0 + 144)).string());
    EXPECT_FALSE(fs::exists(pasta));

    simulacao_finalizar();
    EXPECT_EQ(simulacao_pegarQuadrosGravados(&erro), 0u);
    EXPECT_EQ(erro, "");
    fs::remove_all(pasta.parent_path().parent_path());
}

} // namespace
