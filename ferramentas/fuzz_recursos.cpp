// libFuzzer target for what the media library gets from a damaged member: the bytes become the one member
// of an archive in memory, read through the same Recurso stream the game hands to SFML, and go to the
// loaders the game calls on it: a picture (plataforma_carregarImagem, as textures open) and a sound
// (sf::InputSoundFile, as playlists open and play an item). Whatever the bytes, loading must neither crash,
// hang, nor allocate absurd memory. SFML and its decoders are the system's and not instrumented: only what
// reaches our code, the allocator or the process shows.
#include "ferramentas/apoio/memoria.h"
#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "plataforma/plataforma_interno.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cstdint>
#include <sstream>
#include <vector>

// A playlist reads its items in chunks of this many samples.
static const size_t FUZZ_AMOSTRAS_PEDACO = 4096;
// Enough to go through every seed; a header that claims hours of sound is read no further.
static const sf::Uint64 FUZZ_AMOSTRAS_MAXIMO = 1u << 20;

static char FUZZ_nome[] = "membro";

// The container around the bytes: data, one directory entry (end offset, name length, name), offset.
static std::vector<unsigned char> FUZZ_arquivo(const uint8_t* dados, size_t tamanho) {
    std::vector<unsigned char> bytes(dados, dados + tamanho);
    auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; i++)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    u32(uint32_t(tamanho));
    bytes.push_back(sizeof FUZZ_nome - 1);
    bytes.insert(bytes.end(), FUZZ_nome, FUZZ_nome + sizeof FUZZ_nome - 1);
    u32(uint32_t(tamanho));
    return bytes;
}

static void FUZZ_imagem(Recurso* recurso) {
    sf::Image imagem;
    if (plataforma_carregarImagem(imagem, *recurso)) {
        sf::Vector2u t = imagem.getSize();
        if (t.x && t.y) (void)imagem.getPixel(t.x - 1, t.y - 1);
    }
}

static void FUZZ_som(Recurso* recurso) {
    sf::InputSoundFile som;
    if (!som.openFromStream(*recurso) || som.getChannelCount() == 0) return;
    std::vector<sf::Int16> amostras(FUZZ_AMOSTRAS_PEDACO);
    sf::Uint64 lidas = 0, n = 0;
    while (lidas < FUZZ_AMOSTRAS_MAXIMO && (n = som.read(amostras.data(), amostras.size())) > 0)
        lidas += n;
    // A looping item seeks back to its first sample and reads again.
    som.seek(som.getSampleCount() / 2);
    som.read(amostras.data(), amostras.size());
    som.seek(sf::Uint64(0));
    som.read(amostras.data(), amostras.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static std::ostringstream silencio;
    static bool iniciado = [] {
        engine_iniciar(true);
        arquivo_iniciar('N');
        sf::err().rdbuf(silencio.rdbuf());
        return true;
    }();
    (void)iniciado;
    silencio.str("");
    unsigned arquivos = arquivo_lerArquivos(memoria_ler(FUZZ_arquivo(dados, tamanho)));
    if (!arquivos) return 0;
    PLATAFORMA_usarRecursos(arquivos);
    for (void (*carregar)(Recurso*) : {FUZZ_imagem, FUZZ_som}) {
        Recurso* recurso = plataforma_pegarRecurso(FUZZ_nome);
        if (recurso->getSize() > 0) carregar(recurso);
        delete recurso;
    }
    PLATAFORMA_usarRecursos(0);
    arquivo_fecharArquivos(arquivos);
    return 0;
}
