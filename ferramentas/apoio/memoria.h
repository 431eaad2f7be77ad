// A stream kind over bytes in memory, to build and inspect each layer's exact output and to damage it.
// Readers made with criar share the bytes but not the position, like reopening a file.
#pragma once

#include "motor/arquivo.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

struct _memoria {
    std::shared_ptr<std::vector<unsigned char>> dados;
    unsigned posicao;
    char modo; // 'S' reader, 'N' writer
};

inline _memoria* MEMORIA_estado(_arquivo* a) {
    return static_cast<_memoria*>(a->estado);
}

inline _arquivo* memoria_abrir(std::shared_ptr<std::vector<unsigned char>> dados, char modo) {
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    a->estado = new _memoria{std::move(dados), 0, modo};
    a->ler = [](_arquivo* a, unsigned char* destino, unsigned int quantidade) -> unsigned int {
        _memoria* m = MEMORIA_estado(a);
        if (m->modo != 'S' || m->posicao >= m->dados->size()) return 0;
        size_t n = m->dados->size() - m->posicao;
        if (n > quantidade) n = quantidade;
        memcpy(destino, m->dados->data() + m->posicao, n);
        m->posicao += unsigned(n);
        return unsigned(n);
    };
    a->escrever = [](_arquivo* a, unsigned char* origem, unsigned int quantidade) -> unsigned int {
        _memoria* m = MEMORIA_estado(a);
        if (m->modo != 'N') return 0;
        m->dados->insert(m->dados->end(), origem, origem + quantidade);
        m->posicao += quantidade;
        return quantidade;
    };
    a->posicao = [](_arquivo* a) -> unsigned int { return MEMORIA_estado(a)->posicao; };
    a->irPara = [](_arquivo* a, unsigned int destino) {
        _memoria* m = MEMORIA_estado(a);
        if (m->modo == 'S') m->posicao = destino;
    };
    a->tamanho = [](_arquivo* a) -> unsigned int { return unsigned(MEMORIA_estado(a)->dados->size()); };
    a->fechar = [](_arquivo* a) {
        delete MEMORIA_estado(a);
        free(a);
    };
    a->criar = [](_arquivo* a) -> _arquivo* {
        _memoria* m = MEMORIA_estado(a);
        if (m->modo == 'N') m->dados->clear();
        return memoria_abrir(m->dados, m->modo);
    };
    return a;
}

// A reader over a copy of the bytes.
inline _arquivo* memoria_ler(const std::vector<unsigned char>& bytes) {
    return memoria_abrir(std::make_shared<std::vector<unsigned char>>(bytes), 'S');
}
