// Textures and fonts: pictures and fonts read once from the resource archive by name and shared by
// handle. Opening a name already open counts one more user and returns the same handle; closing
// counts down and releases on the last close.
//
// A texture keeps its decoded picture and, from its first drawing on, one GPU copy of it that every
// animation of the picture shares; the picture never changes after it is opened, so it is uploaded
// once.
#include "engine/engine.h"
#include "plataforma/plataforma.h"
#include "video/video.h"
#include "video/video_interno.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
        sf::Vector2u tamanho = textura->imagem->getSize();
        // An undecodable resource leaves an empty picture, which has nothing to upload.
        if (tamanho.x == 0 || tamanho.y == 0) return nullptr;
        sf::Texture* gpu = new sf::Texture();
        if (!gpu->loadFromImage(*textura->imagem)) {
            delete gpu;
            return nullptr;
        }
        VIDEO.envios++;
        textura->texturaGPU = gpu;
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

unsigned VIDEO_inserirTextura(const char* caminho, sf::InputStream* fluxo, unsigned quadrosX,
                              unsigned quadrosY) {
    _video_textura* textura = static_cast<_video_textura*>(calloc(1, sizeof(_video_textura)));
    char* nome = strdup(caminho);
    unsigned h = textura && nome
                     ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.texturas, textura)
                     : 0;
    if (!h) {
        VIDEO_logar("Erro ao inserir imagem no vetor de imagens.", -1);
        free(textura);
        free(nome);
        return 0;
    }
    // A picture that does not decode stays empty: its animations are 0 by 0 and draw nothing.
    textura->imagem = new sf::Image();
    bool lida = false;
    std::string motivo = VIDEO_escutarErros([&] { lida = textura->imagem->loadFromStream(*fluxo); });
    if (!lida) VIDEO_avisarRecurso("Imagem danificada no arquivo de recursos", caminho, motivo);
    textura->caminho = nome;
    // The frame size divides by the grid, so a grid of 0 counts as 1.
    textura->quadrosX = quadrosX ? quadrosX : 1;
    textura->quadrosY = quadrosY ? quadrosY : 1;
    textura->usos = 0;
    return h;
}

unsigned video_abrirImagem(const char* caminho, unsigned quadrosX, unsigned quadrosY) {
    unsigned h = VIDEO_reusar(VIDEO.texturas, caminho);
    if (h) return h;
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
