// Textures and fonts: pictures and fonts read once from the resource archive by name and shared by
// handle. Opening a name already open counts one more user and returns the same handle; closing
// counts down and releases on the last close.
//
// A texture uploads its decoded picture as it opens, into one GPU copy that every animation of the
// picture shares; the picture never changes after it is opened, so it is uploaded once and its pixels
// are then dropped (only its size is still needed).
//
// A second thread can decode the archive's pictures ahead (see video_anteciparImagens; the game leaves
// it off); the main thread still makes every record in the order the game opens them.
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

_video_textura* VIDEO_pegarTextura(unsigned textura) {
    return static_cast<_video_textura*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.texturas, textura));
}

_video_fonte* VIDEO_pegarFonte(unsigned fonte) {
    return static_cast<_video_fonte*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.fontes, fonte));
}

sf::Texture* VIDEO_textura_pegarGPU(_video_textura* textura) {
    if (!textura->texturaGPU) {
        // An undecodable resource leaves an empty picture, which has nothing to upload.
        if (!textura->imagem || textura->tamanho.x == 0 || textura->tamanho.y == 0) return nullptr;
        sf::Texture* gpu = new sf::Texture();
        if (!gpu->loadFromImage(*textura->imagem)) {
            delete gpu;
            return nullptr;
        }
        VIDEO.envios++;
        textura->texturaGPU = gpu;
        // The level's pictures are most of the game's memory; the GPU copy is all that is drawn.
        delete textura->imagem;
        textura->imagem = nullptr;
    }
    return textura->texturaGPU;
}

// The open texture or font whose name is exactly caminho (byte for byte), counting one more use.
static unsigned VIDEO_reusar(unsigned vetor, const char* caminho) {
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, vetor);
    for (unsigned p = 1; p <= quantidade; p++) {
        void* item = engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, vetor, p);
        if (!item) continue;
        if (vetor == VIDEO.texturas) {
            _video_textura* t = static_cast<_video_textura*>(item);
            if (strcmp(t->caminho, caminho) == 0) {
                t->usos++;
                return p;
            }
        } else {
            _video_fonte* f = static_cast<_video_fonte*>(item);
            if (strcmp(f->caminho, caminho) == 0) {
                f->usos++;
                return p;
            }
        }
    }
    return 0;
}

void VIDEO_avisarRecurso(const char* falta, const char* caminho, const std::string& motivo) {
    if (!VIDEO.avisados.insert(caminho).second) return;
    std::string linha = motivo.substr(0, motivo.find_last_not_of("\n") + 1);
    for (char& c : linha)
        if (c == '\n') c = ' ';
    fprintf(stderr, "VIDEO - %s: %s%s%s\n", falta, caminho, linha.empty() ? "" : " - ", linha.c_str());
    fflush(stderr);
}

// ---------------------------------------------------------------------------------------------------
// Pictures decoded ahead
// ---------------------------------------------------------------------------------------------------

// One picture member of the archive, decoded ahead.
struct _video_antecipada {
    std::string nome;  // member name in lower case, as the archive's index matches names
    uint32_t inicio;   // where the member starts in the archive's content
    uint32_t tamanho;  // its size, bytes
    sf::Image* imagem; // the decoded picture once finished; null when it is left to the main thread
    char estado;       // 'P' waiting, 'D' being decoded, 'F' finished, 'T' taken by a texture
};

static struct {
    std::vector<_video_antecipada> fila; // picture members in directory order
    size_t urgente;                      // the one the main thread waits for; fila.size() when none
    bool parar;                          // the worker ends after the picture under way
    _arquivo* conteudo;                  // the archive's content: the worker's alone while it runs
    std::mutex trava;                    // guards fila, urgente and parar
    std::condition_variable mudou;       // a picture finished, or the main thread asked for one
    std::thread trabalhador;
    unsigned tomadas; // pictures taken by textures since the process started
} VIDEO_ANTECIPACAO;

unsigned VIDEO_pegarAntecipadasTomadas() {
    return VIDEO_ANTECIPACAO.tomadas;
}

static uint32_t VIDEO_lerU32BE(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Whether the bytes are a whole PNG file: signature, a sane header first, every chunk inside the data
// with its checksum right, image data, and the end chunk. The decoder reports a failure on the media
// library's one error stream, which the main thread diverts at times to catch such reports; so the
// worker decodes only what passes, and anything else is decoded where it is asked for and reported as
// before.
static bool VIDEO_pngInteiro(const std::vector<unsigned char>& b) {
    static const unsigned char ASSINATURA[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || memcmp(b.data(), ASSINATURA, 8) != 0) return false;
    size_t p = 8;
    bool cabecalho = false, dados = false;
    while (b.size() - p >= 12) {
        uint32_t n = VIDEO_lerU32BE(&b[p]);
        if (n > b.size() - p - 12) return false;
        const unsigned char* tipo = &b[p + 4];
        if (crc32(0, tipo, n + 4) != VIDEO_lerU32BE(tipo + 4 + n)) return false;
        if (!cabecalho) {
            if (memcmp(tipo, "IHDR", 4) != 0 || n != 13) return false;
            uint32_t largura = VIDEO_lerU32BE(tipo + 4), altura = VIDEO_lerU32BE(tipo + 8);
            if (largura == 0 || altura == 0 || largura > (1u << 24) || altura > (1u << 24)) return false;
            cabecalho = true;
        }
        if (memcmp(tipo, "IDAT", 4) == 0) dados = true;
        if (memcmp(tipo, "IEND", 4) == 0) return dados;
        p += 12 + size_t(n);
    }
    return false;
}

// Reads a member from the archive's content and decodes it when it is a whole PNG file; null otherwise.
static sf::Image* VIDEO_decodificarAntes(_arquivo* conteudo, uint32_t inicio, uint32_t tamanho) {
    std::vector<unsigned char> bytes(tamanho);
    conteudo->irPara(conteudo, inicio);
    if (conteudo->posicao(conteudo) != inicio || conteudo->ler(conteudo, bytes.data(), tamanho) != tamanho)
        return nullptr;
    if (!VIDEO_pngInteiro(bytes)) return nullptr;
    sf::Image* imagem = new sf::Image();
    if (plataforma_carregarImagem(*imagem, bytes.data(), bytes.size())) return imagem;
    delete imagem;
    return nullptr;
}

// Decodes the waiting pictures: the one the main thread waits for first, the rest in directory order.
static void VIDEO_antecipar() {
    auto& a = VIDEO_ANTECIPACAO;
    size_t seguinte = 0;
    for (;;) {
        size_t i;
        uint32_t inicio, tamanho;
        {
            std::lock_guard<std::mutex> trava(a.trava);
            while (seguinte < a.fila.size() && a.fila[seguinte].estado != 'P')
                seguinte++;
            i = a.urgente < a.fila.size() && a.fila[a.urgente].estado == 'P' ? a.urgente : seguinte;
            if (a.parar || i >= a.fila.size()) return;
            a.fila[i].estado = 'D';
            inicio = a.fila[i].inicio;
            tamanho = a.fila[i].tamanho;
        }
        sf::Image* imagem = VIDEO_decodificarAntes(a.conteudo, inicio, tamanho);
        {
            std::lock_guard<std::mutex> trava(a.trava);
            a.fila[i].imagem = imagem;
            a.fila[i].estado = 'F';
        }
        a.mudou.notify_all();
    }
}

void video_anteciparImagens() {
    auto& a = VIDEO_ANTECIPACAO;
    video_encerrarAntecipacao();
    if (VIDEO.logar == 'S') return;
    // Members lie back to back: each starts where the one before it ends.
    struct Membro {
        std::string nome;
        uint32_t inicio, tamanho;
    };
    std::vector<Membro> membros;
    uint32_t inicio = 0;
    unsigned quantidade = plataforma_pegarQuantidadeRecursos();
    for (unsigned i = 1; i <= quantidade; i++) {
        unsigned tamanho = 0;
        const char* nome = plataforma_pegarNomeRecurso(i, &tamanho);
        char* minusculo = nome ? dados_texto_paraMinusculo(nome) : nullptr;
        size_t n = minusculo ? strlen(minusculo) : 0;
        // A member of no size takes the missing-picture path, which stays where it is asked for.
        if (minusculo && tamanho > 0 && n > 4 && strcmp(minusculo + n - 4, ".png") == 0)
            membros.push_back({minusculo, inicio, tamanho});
        free(minusculo);
        inicio += tamanho;
    }
    for (const Membro& m : membros) {
        // Of a name the archive holds twice, the index decides which one an open finds: left alone.
        size_t vezes = 0;
        for (const Membro& outro : membros)
            vezes += outro.nome == m.nome;
        if (vezes == 1) a.fila.push_back({m.nome, m.inicio, m.tamanho, nullptr, 'P'});
    }
    if (a.fila.empty()) return;
    a.conteudo = plataforma_lerConteudoRecursos();
    if (!a.conteudo) {
        a.fila.clear();
        return;
    }
    a.urgente = a.fila.size();
    a.parar = false;
    a.trabalhador = std::thread(VIDEO_antecipar);
}

void video_encerrarAntecipacao() {
    auto& a = VIDEO_ANTECIPACAO;
    {
        std::lock_guard<std::mutex> trava(a.trava);
        a.parar = true;
    }
    a.mudou.notify_all();
    if (a.trabalhador.joinable()) a.trabalhador.join();
    for (_video_antecipada& p : a.fila)
        delete p.imagem;
    a.fila.clear();
    if (a.conteudo) a.conteudo->fechar(a.conteudo);
    a.conteudo = nullptr;
}

// The picture decoded ahead for caminho, waited for when it is under way or still waiting (it then goes
// next); the caller owns it. Null when caminho is not among the pictures decoded ahead or was left to
// the main thread.
static sf::Image* VIDEO_tomarAntecipada(const char* caminho) {
    auto& a = VIDEO_ANTECIPACAO;
    if (a.fila.empty()) return nullptr;
    char* minusculo = dados_texto_paraMinusculo(caminho);
    if (!minusculo) return nullptr;
    std::unique_lock<std::mutex> trava(a.trava);
    size_t i = 0;
    while (i < a.fila.size() && a.fila[i].nome != minusculo)
        i++;
    free(minusculo);
    if (i == a.fila.size() || a.fila[i].estado == 'T') return nullptr;
    if (a.fila[i].estado == 'P') {
        a.urgente = i;
        a.mudou.notify_all();
    }
    a.mudou.wait(trava, [&] { return a.fila[i].estado == 'F'; });
    sf::Image* imagem = a.fila[i].imagem;
    a.fila[i].imagem = nullptr;
    a.fila[i].estado = 'T';
    if (imagem) a.tomadas++;
    return imagem;
}

// ---------------------------------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------------------------------

// Makes the texture record over the picture decoded ahead, or else decodes it from the stream.
static unsigned VIDEO_criarTextura(const char* caminho, sf::InputStream* fluxo, sf::Image* decodificada,
                                   unsigned quadrosX, unsigned quadrosY) {
    _video_textura* textura = static_cast<_video_textura*>(calloc(1, sizeof(_video_textura)));
    char* nome = strdup(caminho);
    unsigned h = textura && nome
                     ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.texturas, textura)
                     : 0;
    if (!h) {
        VIDEO_logar("Erro ao inserir imagem no vetor de imagens.", -1);
        free(textura);
        free(nome);
        delete decodificada;
        return 0;
    }
    if (decodificada) {
        textura->imagem = decodificada;
    } else {
        // A picture that does not decode stays empty: its animations are 0 by 0 and draw nothing.
        textura->imagem = new sf::Image();
        bool lida = false;
        std::string motivo =
            VIDEO_escutarErros([&] { lida = plataforma_carregarImagem(*textura->imagem, *fluxo); });
        if (!lida) VIDEO_avisarRecurso("Imagem danificada no arquivo de recursos", caminho, motivo);
    }
    textura->tamanho = textura->imagem->getSize();
    textura->caminho = nome;
    VIDEO_guardarIcone(caminho, *textura->imagem); // before its pixels go
    // The frame size divides by the grid, so a grid of 0 counts as 1.
    textura->quadrosX = quadrosX ? quadrosX : 1;
    textura->quadrosY = quadrosY ? quadrosY : 1;
    textura->usos = 0;
    // Uploaded now rather than at its first drawing: its pixels are freed before the next picture is
    // decoded, so the level never holds all its pictures twice, and their memory is reused from one
    // picture to the next instead of being faulted in afresh (twice the start-up time here).
    // Without a window there is no GPU to upload to, and nothing will be drawn: only the size is kept.
    if (VIDEO.janela) {
        VIDEO_textura_pegarGPU(textura);
    } else {
        delete textura->imagem;
        textura->imagem = nullptr;
    }
    return h;
}

unsigned VIDEO_inserirTextura(const char* caminho, sf::InputStream* fluxo, unsigned quadrosX,
                              unsigned quadrosY) {
    return VIDEO_criarTextura(caminho, fluxo, nullptr, quadrosX, quadrosY);
}

unsigned video_abrirImagem(const char* caminho, unsigned quadrosX, unsigned quadrosY) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    unsigned h = VIDEO_reusar(VIDEO.texturas, caminho);
    if (h) return h;
    if (sf::Image* decodificada = VIDEO_tomarAntecipada(caminho))
        return VIDEO_criarTextura(caminho, nullptr, decodificada, quadrosX, quadrosY);
    Recurso* recurso = plataforma_pegarRecurso(const_cast<char*>(caminho)); // only read
    if (recurso->getSize() <= 0) {
        VIDEO_logar("Caminho para imagem inv\xE1lido.", -1);
        VIDEO_avisarRecurso("Imagem ausente do arquivo de recursos", caminho, "");
        delete recurso;
        return 0;
    }
    h = VIDEO_inserirTextura(caminho, recurso, quadrosX, quadrosY);
    delete recurso;
    return h;
}

const char* video_destruirTextura(unsigned textura) {
    _video_textura* t = VIDEO_pegarTextura(textura);
    if (!t) return "Textura invalida";
    if (t->usos > 0) {
        t->usos--;
        return nullptr;
    }
    delete t->texturaGPU;
    delete t->imagem;
    free(t->caminho);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.texturas, textura);
    return nullptr;
}

unsigned video_abrirFonte(const char* caminho) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    unsigned h = VIDEO_reusar(VIDEO.fontes, caminho);
    if (h) return h;
    Recurso* recurso = plataforma_pegarRecurso(const_cast<char*>(caminho)); // only read
    if (recurso->getSize() <= 0) {
        VIDEO_logar("Caminho para fonte inv\xE1lido.", -1);
        VIDEO_avisarRecurso("Fonte ausente do arquivo de recursos", caminho, "");
        delete recurso;
        return 0;
    }
    _video_fonte* fonte = static_cast<_video_fonte*>(calloc(1, sizeof(_video_fonte)));
    char* nome = strdup(caminho);
    h = fonte && nome ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.fontes, fonte)
                      : 0;
    if (!h) {
        VIDEO_logar("Erro ao inserir fonte no vetor de fontes.", -1);
        delete recurso;
        free(fonte);
        free(nome);
        return 0;
    }
    fonte->fonte = new sf::Font();
    bool lida = false;
    std::string motivo = VIDEO_escutarErros([&] { lida = fonte->fonte->loadFromStream(*recurso); });
    if (!lida) VIDEO_avisarRecurso("Fonte danificada no arquivo de recursos", caminho, motivo);
    fonte->recurso = recurso;
    fonte->caminho = nome;
    fonte->usos = 0;
    return h;
}

// The font object and its stream outlive the record: texts made with it keep drawing with it.
const char* video_fecharFonte(unsigned fonte) {
    _video_fonte* f = VIDEO_pegarFonte(fonte);
    if (!f) return "Fonte invalida";
    if (f->usos > 0) {
        f->usos--;
        return nullptr;
    }
    free(f->caminho);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.fontes, fonte);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Reading pictures
// ---------------------------------------------------------------------------------------------------

const char* video_textura_pegarCaminho(unsigned textura) {
    _video_textura* t = VIDEO_pegarTextura(textura);
    return t ? t->caminho : nullptr;
}

const char* video_textura_pegarTamanho(unsigned textura, unsigned* largura, unsigned* altura) {
    _video_textura* t = VIDEO_pegarTextura(textura);
    if (!t) return "Textura invalida";
    *largura = t->tamanho.x;
    *altura = t->tamanho.y;
    return nullptr;
}

unsigned char* video_textura_copiarPixels(unsigned textura) {
    _video_textura* t = VIDEO_pegarTextura(textura);
    sf::Texture* gpu = t ? VIDEO_textura_pegarGPU(t) : nullptr;
    if (!gpu) return nullptr;
    sf::Image imagem = gpu->copyToImage();
    size_t tamanho = 4 * static_cast<size_t>(imagem.getSize().x) * imagem.getSize().y;
    auto* copia = static_cast<unsigned char*>(malloc(tamanho ? tamanho : 1));
    if (copia && tamanho) memcpy(copia, imagem.getPixelsPtr(), tamanho);
    return copia;
}
