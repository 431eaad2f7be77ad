// Streaming cost and safety: the game's three pieces of music (read from recursos.dad through the AES and
// XZ layers, decoded from Ogg Vorbis) play at once, each as a looping list, while the main thread is kept
// busy the whole time. Printed side by side: the CPU time of the lists' own threads (streaming and
// loading) and of OpenAL's mixer, each as a share of one core over the same wall time; the chunks that
// came too late (the speaker ran dry waiting for them); and the least sound queued ahead of the speaker.
// OpenAL writes what it plays to a temporary WAV file, so the benchmark needs no sound card. It exits
// with status 1 when a list ran dry or the lists' threads took 5 % of a core or more.
//
// Usage: bench_audio [seconds]
#include "ferramentas/argumentos.h"
#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/lista.h"
#include "motor/plataforma.h"
#include "principal/principal.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const double ORCAMENTO = 0.05; // share of one core the lists' threads may take

std::set<std::string> tarefas() {
    std::set<std::string> ids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ids.insert(e->d_name);
        closedir(d);
    }
    return ids;
}

// CPU time of one thread of this process, seconds (0 once it has ended).
double cpuDaTarefa(const std::string& id) {
    std::ifstream f("/proc/self/task/" + id + "/schedstat");
    double ns = 0;
    f >> ns;
    return ns / 1e9;
}

double segundos(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double cpuDoProcesso() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

double cpuDestaTarefa() {
    rusage uso{};
    getrusage(RUSAGE_THREAD, &uso);
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

sf::InputStream* abrir(char* nome) {
    return plataforma_pegarRecurso(nome);
}

} // namespace

static const char* const BENCH_AUDIO_USO = "uso: bench_audio [segundos]   (inteiro de 1 a 600, padrao 10)\n";

int main(int argc, char** argv) {
    long duracao = 10;
    if (argc > 2 || (argc == 2 && !ferramentas_lerInteiro(argv[1], 1, 600, &duracao)))
        return ferramentas_usar(BENCH_AUDIO_USO);
    ferramentas_irParaPastaDoJogo();

    std::string captura = "/tmp/bench_audio-" + std::to_string(getpid()) + ".wav";
    std::ofstream(captura + ".conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << captura << "\n";
    setenv("ALSOFT_CONF", (captura + ".conf").c_str(), 1);

    engine_iniciar(true);
    arquivo_iniciar('N');
    principal_nomearRecursos();
    if (plataforma_iniciar('N')) {
        fprintf(stderr, "bench_audio: recursos.dad nao pode ser lido (%s)\n", plataforma_pegarMotivo());
        return 1;
    }

    std::set<std::string> antes = tarefas();
    int resultado = 0;
    {
        // The first list opens the sound device: the threads that appear then are OpenAL's.
        std::vector<std::unique_ptr<sf::Lista>> listas;
        listas.push_back(std::make_unique<sf::Lista>(abrir));
        std::set<std::string> openal;
        for (const std::string& id : tarefas())
            if (!antes.count(id)) openal.insert(id);

        const char* musicas[] = {"Ufo Speeding.ogg", "japanese_jingle.ogg", "shoulder_angelv2_novocals.ogg"};
        for (int i = 0; i < 3; i++) {
            if (i > 0) listas.push_back(std::make_unique<sf::Lista>(abrir));
            std::string motivo;
            if (listas[i]->adicionarItem(const_cast<char*>(musicas[i]), 0, 0, &motivo) < 0) {
                fprintf(stderr, "bench_audio: %s: %s\n", musicas[i], motivo.c_str());
                return 1;
            }
            listas[i]->mudarPulo(0, -1);
        }

        double cpuInicio = cpuDoProcesso(), principalInicio = cpuDestaTarefa(), openalInicio = 0;
        for (const std::string& id : openal)
            openalInicio += cpuDaTarefa(id);
        double inicio = agora();
        for (auto& l : listas)
            l->play();
        // The main thread busy the whole time, as a game's frame loop would be.
        volatile double soma = 0;
        for (long i = 0; agora() - inicio < duracao; i++)
            soma = soma + std::sqrt(static_cast<double>(i));
        double cpuOpenal = -openalInicio;
        for (const std::string& id : openal)
            cpuOpenal += cpuDaTarefa(id);
        double parede = agora() - inicio;
        double cpuPrincipal = cpuDestaTarefa() - principalInicio;
        double cpuListas = cpuDoProcesso() - cpuInicio - cpuPrincipal - cpuOpenal;

        unsigned long faltas = 0;
        long folga = LONG_MAX;
        for (auto& l : listas) {
            faltas += l->pegarFaltas();
            folga = std::min(folga, l->pegarFolgaMinima());
        }
        listas.clear(); // joins every thread, closes the device

        printf("3 listas em laco por %.1f s, linha principal ocupada (%.0f %% de um nucleo)\n", parede,
               100 * cpuPrincipal / parede);
        printf(
            "  threads das listas (fluxo e carga): %7.3f s de CPU = %5.2f %% de um nucleo (limite %.0f %%)\n",
            cpuListas, 100 * cpuListas / parede, 100 * ORCAMENTO);
        printf("  misturador do OpenAL:                %7.3f s de CPU = %5.2f %% de um nucleo\n", cpuOpenal,
               100 * cpuOpenal / parede);
        printf("  pedacos atrasados (alto-falante sem som): %lu\n", faltas);
        if (folga == LONG_MAX)
            printf("  menor folga: sem pedido alem da fila inicial (execucao curta demais)\n");
        else
            printf("  menor folga: %ld ms de som na fila a frente do alto-falante\n", folga);
        if (faltas > 0 || cpuListas / parede >= ORCAMENTO) resultado = 1;
    }
    remove(captura.c_str());
    remove((captura + ".conf").c_str());
    return resultado;
}
