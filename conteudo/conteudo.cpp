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
    CONTEUDO_criarModelo(CONTEUDO_fim_inicio, {{"inicio", CONTEUDO_fim_inicio},
                                               {"colisao", CONTEUDO_fim_colisao},
                                               {"fim", CONTEUDO_fim_fim},
                                               {"donut", CONTEUDO_fim_donut}});
    CONTEUDO_criarModelo(nullptr, {{"iniciar", CONTEUDO_evento_iniciar},
                                   {"colisao", CONTEUDO_evento_colisao},
                                   {"remover_ret", CONTEUDO_evento_remover_ret},
                                   {"mostrar_texto", CONTEUDO_evento_mostrar_texto},
                                   {"mostrou_texto", CONTEUDO_evento_mostrou_texto},
                                   {"pressionou", CONTEUDO_evento_pressionou}});
    CONTEUDO_criarModelo(CONTEUDO_jogador_inicio, {{"inicio", CONTEUDO_jogador_inicio},
                                                   {"pressionar", CONTEUDO_jogador_pressionar},
                                                   {"soltar", CONTEUDO_jogador_soltar},
                                                   {"parar", CONTEUDO_jogador_parar},
                                                   {"continuar", CONTEUDO_jogador_continuar}});
    CONTEUDO_criarModelo(
        nullptr, {{"iniciar", CONTEUDO_ventilador_iniciar}, {"colisao", CONTEUDO_ventilador_colisao}});
    CONTEUDO_criarModelo(CONTEUDO_ponte_inicio, {{"inicio", CONTEUDO_ponte_inicio},
                                                 {"colisao", CONTEUDO_ponte_colisao},
                                                 {"mudou_tamanho", CONTEUDO_ponte_mudou_tamanho},
                                                 {"voltar", CONTEUDO_ponte_voltar}});
    CONTEUDO_criarModelo(CONTEUDO_trampolim_inicio,
                         {{"inicio", CONTEUDO_trampolim_inicio},
                          {"colisao", CONTEUDO_trampolim_colisao},
                          {"mudou_tamanho", CONTEUDO_trampolim_mudou_tamanho},
                          {"cancelar_movimento", CONTEUDO_trampolim_cancelar_movimento},
                          {"pressionou", CONTEUDO_trampolim_pressionou},
                          {"pressionar", CONTEUDO_trampolim_pressionar},
                          {"soltar", CONTEUDO_trampolim_soltar},
                          {"atirar", CONTEUDO_trampolim_atirar}});
    CONTEUDO_criarModelo(CONTEUDO_sensor_inicio,
                         {{"inicio", CONTEUDO_sensor_inicio}, {"colisao", CONTEUDO_sensor_colisao}});
    CONTEUDO_criarModelo(CONTEUDO_level_0_inicio, {{"inicio", CONTEUDO_level_0_inicio},
                                                   {"animar_tiles", CONTEUDO_level_0_animar_tiles},
                                                   {"gambiarra", CONTEUDO_level_0_gambiarra}});
    entidades_criarEntidade(CONTEUDO_MODELO_LEVEL_0, 0, 0);
    return nullptr;
}
