// Registration of the game's entity models and creation of the level entity.
#include "conteudo/conteudo.h"

#include "entidades/entidades.h"

#include <initializer_list>

namespace {

struct _conteudo_funcao {
    const char* nome;
    _entidades_funcao funcao;
};

// A model with its start function and named functions, in the order given.
void CONTEUDO_criarModelo(_entidades_funcao inicio, std::initializer_list<_conteudo_funcao> funcoes) {
    unsigned modelo = entidades_criarModelo(inicio);
    for (const _conteudo_funcao& f : funcoes)
        entidades_modelo_criarFuncao(modelo, f.nome, f.funcao);
}

} // namespace

const char* conteudo_registrar_entidades() {
    CONTEUDO_criarModelo(nullptr, {}); // simples
    CONTEUDO_criarModelo(nullptr, {{"iniciar", CONTEUDO_personagem_iniciar},
                                   {"colisao", CONTEUDO_personagem_colisao},
                                   {"virar", CONTEUDO_personagem_virar},
                                   {"virou", CONTEUDO_personagem_virou},
                                   {"desvirar", CONTEUDO_personagem_desvirar},
                                   {"desvirou", CONTEUDO_personagem_desvirou},
                                   {"pular", CONTEUDO_personagem_pular},
                                   {"pulou", CONTEUDO_personagem_pulou},
                                   {"andar", CONTEUDO_personagem_andar},
                                   {"parar", CONTEUDO_personagem_parar},
                                   {"ligar", CONTEUDO_personagem_ligar},
                                   {"desligar", CONTEUDO_personagem_desligar},
                                   {"crescer", CONTEUDO_personagem_crescer},
                                   {"diminuir", CONTEUDO_personagem_diminuir},
                                   {"mudou_tamanho", CONTEUDO_personagem_mudou_tamanho}});
    CONTEUDO_criarModelo(nullptr, {}); // fim
    CONTEUDO_criarModelo(nullptr, {}); // evento
    CONTEUDO_criarModelo(CONTEUDO_jogador_inicio, {{"inicio", CONTEUDO_jogador_inicio},
                                                   {"pressionar", CONTEUDO_jogador_pressionar},
                                                   {"soltar", CONTEUDO_jogador_soltar},
                                                   {"parar", CONTEUDO_jogador_parar},
                                                   {"continuar", CONTEUDO_jogador_continuar}});
    CONTEUDO_criarModelo(nullptr, {}); // ventilador
    CONTEUDO_criarModelo(nullptr, {}); // ponte
    CONTEUDO_criarModelo(nullptr, {}); // trampolim
    CONTEUDO_criarModelo(CONTEUDO_sensor_inicio,
                         {{"inicio", CONTEUDO_sensor_inicio}, {"colisao", CONTEUDO_sensor_colisao}});
    CONTEUDO_criarModelo(CONTEUDO_level_0_inicio, {{"inicio", CONTEUDO_level_0_inicio},
                                                   {"animar_tiles", CONTEUDO_level_0_animar_tiles},
                                                   {"gambiarra", CONTEUDO_level_0_gambiarra}});
    entidades_criarEntidade(CONTEUDO_MODELO_LEVEL_0, 0, 0);
    return nullptr;
}
