// gerador_recursos: writes every picture, the font, the music and the sound effects of the game into one
// folder, ready for the archive tool, plus a review sheet outside it.
//
//   gerador_recursos <pasta> <folha.png> <fonte.otf> [<carimbo>]
//
// The folder ends up holding exactly the game's members: anything else in it is removed, so a stale
// file can never slip into the archive. Work is spread over the machine's cores.
#include "gerador.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace gerador;

namespace {

// One member of the output folder. Each task in the list below sets just one function; the worker
// tests som first, and a sound writer gets the full path and returns false on failure.
struct Tarefa {
    std::string nome;
    std::function<Tela()> desenhar;              // pictures
    std::function<bool(const std::string&)> som; // sounds
};

// Workers take tasks in this order, and each name is both the file in the folder and the picture's
// key for the review sheet.
std::vector<Tarefa> tarefas() {
    std::vector<Tarefa> t;
    // Slow jobs first so the cores stay busy to the end.
    t.push_back({"Ufo Speeding.ogg", nullptr, gravarMusicaDaFase});
    t.push_back({"shoulder_angelv2_novocals.ogg", nullptr, gravarMusicaDoFim});
    t.push_back({"japanese_jingle.ogg", nullptr, gravarJingle});
    t.push_back({"ventilador.png", desenharVentilador, nullptr});
    t.push_back({"vento.ogg", nullptr, gravarEfeitoVento});
    t.push_back({"pulo.ogg", nullptr, gravarEfeitoPulo});
    t.push_back({"aterrissagem.ogg", nullptr, gravarEfeitoAterrissagem});
    t.push_back({"trampolim.ogg", nullptr, gravarEfeitoTrampolim});
    t.push_back({"ponte abrindo.ogg", nullptr, gravarEfeitoPonteAbrindo});
    t.push_back({"ponte fechando.ogg", nullptr, gravarEfeitoPonteFechando});
    t.push_back({"encolher.ogg", nullptr, gravarEfeitoEncolher});
    t.push_back({"crescer.ogg", nullptr, gravarEfeitoCrescer});
    t.push_back({"personagem.png", desenharPersonagem, nullptr});
    // Each lambda keeps its own copy of n for when a worker runs it later.
    for (const std::string& n : NOMES_BLOCOS)
        t.push_back({n + ".png", [n] { return desenharBloco(n); }, nullptr});
    t.push_back({"fundo.png", desenharFundo, nullptr});
    t.push_back({"trampolim.png", desenharTrampolim, nullptr});
    t.push_back({"meia mola.png", desenharMeiaMola, nullptr});
    t.push_back({"mola.png", desenharMola, nullptr});
    t.push_back({"ponte.png", desenharPonte, nullptr});
    t.push_back({"caixa de texto.png", desenharCaixaDeTexto, nullptr});
    t.push_back({"botao pressionado.png", [] { return desenharBotao(true); }, nullptr});
    t.push_back({"botao solto.png", [] { return desenharBotao(false); }, nullptr});
    t.push_back({"branco.png", desenharBranco, nullptr});
    t.push_back({"logo.png", desenharLogo, nullptr});
    t.push_back({"fim1.png", desenharFim1, nullptr});
    t.push_back({"fim2.png", desenharFim2, nullptr});
    t.push_back({"kawaii donut.png", desenharDonut, nullptr});
    // The assisted mode's size clock.
    t.push_back({"relogio.png", desenharRelogio, nullptr});
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s <pasta> <folha.png> <fonte.otf> [<carimbo>]\n", argv[0]);
        return 2;
    }
    const fs::path pasta = argv[1], folha = argv[2], fonte = argv[3];
    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (erro) {
        std::fprintf(stderr, "nao foi possivel criar %s\n", pasta.string().c_str());
        return 1;
    }

    // Shared by the workers: lista is only read, proxima hands out indices, figuras is guarded by
    // guarda, and falhou records failures without stopping other jobs.
    std::vector<Tarefa> lista = tarefas();
    std::map<std::string, Tela> figuras;
    std::mutex guarda;
    std::atomic<size_t> proxima{0};
    std::atomic<bool> falhou{false};
    auto trabalhar = [&] {
        // proxima++ is atomic and returns the old value, so each index reaches exactly one worker.
        // With 40 tasks and 8 workers, indices 40 to 47 end the eight loops.
        for (size_t i = proxima++; i < lista.size(); i = proxima++) {
            const Tarefa& t = lista[i];
            std::string caminho = (pasta / t.nome).string();
            if (t.som) {
                if (!t.som(caminho))
                    falhou = true, std::fprintf(stderr, "falha ao gravar %s\n", caminho.c_str());
                // Sounds never enter figuras, so the review sheet shows pictures only.
                continue;
            }
            Tela tela = t.desenhar();
            // A picture that failed to save is still stored, so the mirrored fan and the sheet can
            // be built.
            if (!tela.salvar(caminho))
                falhou = true, std::fprintf(stderr, "falha ao gravar %s\n", caminho.c_str());
            // The lock covers only the insertion; drawing and encoding run in parallel.
            std::lock_guard<std::mutex> trava(guarda);
            figuras.emplace(t.nome, std::move(tela));
        }
    };
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned nucleos = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> trabalhadores;
    for (unsigned i = 0; i < nucleos; i++)
        trabalhadores.emplace_back(trabalhar);
    for (auto& t : trabalhadores)
        t.join();

    // The second fan faces the other way: the same frames, mirrored.
    figuras.emplace("ventilador 2.png", figuras.at("ventilador.png").espelhada());
    // at() needs the fan picture, which is present because every picture task inserts its result
    // even when saving fails.
    if (!figuras.at("ventilador 2.png").salvar((pasta / "ventilador 2.png").string())) falhou = true;

    // The font gets a fixed name whatever its source is called; overwrite_existing lets a rerun
    // replace it.
    fs::copy_file(fonte, pasta / "Pumpkin.otf", fs::copy_options::overwrite_existing, erro);
    if (erro) {
        std::fprintf(stderr, "nao foi possivel copiar a fonte %s\n", fonte.string().c_str());
        falhou = true;
    }

    // Every task name plus the two files written outside the task list.
    std::set<std::string> membros = {"Pumpkin.otf", "ventilador 2.png"};
    for (const Tarefa& t : lista)
        membros.insert(t.nome);
    for (const auto& entrada : fs::directory_iterator(pasta))
        if (!membros.count(entrada.path().filename().string())) fs::remove_all(entrada.path(), erro);

    if (!desenharFolhaDeContato(figuras).salvar(folha.string())) {
        std::fprintf(stderr, "falha ao gravar %s\n", folha.string().c_str());
        falhou = true;
    }
    // On any failure the stamp file is not written.
    if (falhou) return 1;
    // The count is the number of tasks plus two.
    if (argc > 4) std::ofstream(argv[4]) << membros.size() << " membros\n";
    std::printf("%zu membros em %s\n", membros.size(), pasta.string().c_str());
    return 0;
}
