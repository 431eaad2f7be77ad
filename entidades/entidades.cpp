// Entities module: models with named functions and the entities made from them.
//
// Depends on the engine core (persistent vectors, name indexes, the dispatcher it installs for the modules
// below), the physics module (every entity has a body), and the time and input modules, whose events and
// subscriptions in an entity's name end with it: all four start before it. The game's content is
// registered from above, through entidades_mudarRegistro.
#include "motor/entidades.h"

#include "motor/engine.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"

#include <cstdlib>
#include <string>

namespace {

const char* const ENTIDADES_MEMORIA_INSUFICIENTE = "Memoria insuficiente";

struct _entidades_modelo {
    _entidades_funcao inicio; // may be null
    unsigned funcoes;         // pointer vector used as a name index: lower-cased name -> function
};

struct _entidades_entidade {
    unsigned modelo;
};

struct {
    char log;
    _entidades_registro registrar; // the registration given for the next starts
    _entidades_registro padrao;    // the one a content library installs for itself, run when none was given
    unsigned modelos;              // persistent vector of _entidades_modelo; handle = position
    unsigned entidades;            // persistent vector of _entidades_entidade; handle = position + 1
} ENTIDADES;

void ENTIDADES_logar(const char* texto, long valor) {
    engine_logar(ENTIDADES.log, "ENTIDADES - %s", texto, valor);
}

_entidades_modelo* ENTIDADES_modelo(unsigned modelo) {
    return (_entidades_modelo*)engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_ENTIDADES,
                                                                     ENTIDADES.modelos, modelo);
}

_entidades_entidade* ENTIDADES_entidade(unsigned entidade) {
    if (entidade < 2) return nullptr;
    return (_entidades_entidade*)engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_ENTIDADES,
                                                                       ENTIDADES.entidades, entidade - 1);
}

// A name index owns its entries and their names, which destroying the vector leaves behind.
void ENTIDADES_esvaziarFuncoes(unsigned funcoes) {
    const char* nome = nullptr;
    while (engine_vetorPonteiro_indice_pegarEntrada(ENGINE_MODULO_ENTIDADES, funcoes, 1, &nome) && nome) {
        std::string copia = nome; // freed by the removal that takes it
        if (engine_vetorPonteiro_indice_removerPonteiro(ENGINE_MODULO_ENTIDADES, funcoes, copia.c_str(), 'N'))
            break;
    }
}

// Runs the registration given, else the default one.
const char* ENTIDADES_registrar() {
    _entidades_registro registrar = ENTIDADES.registrar ? ENTIDADES.registrar : ENTIDADES.padrao;
    const char* erro = registrar ? registrar() : nullptr;
    // A game that could not build its content would start as an empty window: say why instead.
    if (erro) ENTIDADES_logar(erro, -1);
    return erro;
}

// What an entity is made of and ended with: modules that must be started first, in the program's order.
const struct {
    unsigned modulo;
    const char* motivo; // the start's refusal without it
} ENTIDADES_ANTES[] = {
    {ENGINE_MODULO_ENGINE, "o modulo engine deve ser iniciado antes do de entidades"},
    {ENGINE_MODULO_TEMPO, "o modulo de tempo deve ser iniciado antes do de entidades"},
    {ENGINE_MODULO_FISICA, "o modulo de fisica deve ser iniciado antes do de entidades"},
    {ENGINE_MODULO_ENTRADA, "o modulo de entrada deve ser iniciado antes do de entidades"},
};

} // namespace

const char* entidades_iniciar(char log) {
    ENTIDADES.log = log;
    ENTIDADES_logar("Iniciando m\xF3"
                    "dulo de entidades",
                    -1);
    for (const auto& antes : ENTIDADES_ANTES)
        if (engine_pegarIniciado(antes.modulo) != 'S') {
            ENTIDADES_logar(antes.motivo, -1);
            engine_mudarFalhaInicio(ENGINE_MODULO_ENTIDADES, antes.motivo);
            return antes.motivo;
        }
    if (const char* erro = engine_registrarModulo(ENGINE_MODULO_ENTIDADES))
        return engine_comporErro("N\xE3o foi possivel registrar o modulo de entidades: ", erro);
    ENTIDADES.modelos = engine_criarVetorPersistente(ENGINE_MODULO_ENTIDADES);
    ENTIDADES.entidades = engine_criarVetorPersistente(ENGINE_MODULO_ENTIDADES);
    if (!ENTIDADES.modelos || !ENTIDADES.entidades) {
        engine_destruirVetorPersistente(ENGINE_MODULO_ENTIDADES, ENTIDADES.modelos);
        engine_destruirVetorPersistente(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades);
        ENTIDADES.modelos = ENTIDADES.entidades = 0;
        return ENTIDADES_MEMORIA_INSUFICIENTE;
    }
    // Timed events, collisions and input call entity functions from below, through the engine.
    engine_mudarChamador(entidades_entidade_chamarFuncao);
    // Started before the registration, which makes the models and the first entities.
    engine_mudarIniciado(ENGINE_MODULO_ENTIDADES, 'S');
    if (const char* erro = ENTIDADES_registrar()) return erro;
    ENTIDADES_logar("M\xF3"
                    "dulo de entidades iniciado com sucesso",
                    -1);
    return nullptr;
}

unsigned entidades_criarModelo(_entidades_funcao inicio) {
    if (engine_exigirInicio(ENGINE_MODULO_ENTIDADES, __func__) != 'S') return 0;
    _entidades_modelo* m = (_entidades_modelo*)malloc(sizeof(_entidades_modelo));
    if (!m) return 0;
    m->inicio = inicio;
    m->funcoes = engine_criarVetorPonteiro(ENGINE_MODULO_ENTIDADES);
    if (!m->funcoes) {
        free(m);
        return 0;
    }
    unsigned modelo =
        engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_ENTIDADES, ENTIDADES.modelos, m);
    if (!modelo) {
        engine_destruirVetorPonteiro(ENGINE_MODULO_ENTIDADES, m->funcoes);
        free(m);
    }
    return modelo;
}

const char* entidades_modelo_criarFuncao(unsigned modelo, const char* nome, _entidades_funcao funcao) {
    if (engine_exigirInicio(ENGINE_MODULO_ENTIDADES, __func__) != 'S') return "Modelo invalido";
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) return "Modelo invalido";
    if (!nome) return "Funcao invalida";
    engine_vetorPonteiro_indice_adicionarPonteiro(ENGINE_MODULO_ENTIDADES, m->funcoes, nome, (void*)funcao);
    // The index reports nothing; a name it had no room for is simply not there.
    if (engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_ENTIDADES, m->funcoes, nome) != (void*)funcao)
        return ENTIDADES_MEMORIA_INSUFICIENTE;
    return nullptr;
}

unsigned entidades_criarEntidade(unsigned modelo, long x, long y) {
    if (engine_exigirInicio(ENGINE_MODULO_ENTIDADES, __func__) != 'S') return 0;
    _entidades_modelo* m = ENTIDADES_modelo(modelo);
    if (!m) return 0;
    _entidades_entidade* e = (_entidades_entidade*)malloc(sizeof(_entidades_entidade));
    if (!e) return 0;
    e->modelo = modelo;
    unsigned posicao =
        engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades, e);
    if (!posicao) {
        free(e);
        return 0;
    }
    unsigned entidade = posicao + 1;
    // Everything else of an entity hangs on its body: without one the entity is not made, and its handle
    // goes back for the next. A body already standing at that number is taken as the entity's own.
    if (!fisica_criarCorpo(entidade, x, y) && fisica_existeCorpo(entidade) != 'S') {
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades, posicao);
        return 0;
    }
    if (m->inicio) m->inicio(entidade);
    return entidade;
}

const char* entidades_entidade_chamarFuncao(unsigned entidade, const char* nome) {
    _entidades_entidade* e = ENTIDADES_entidade(entidade);
    if (!e) return "Entidade invalida";
    _entidades_modelo* m = ENTIDADES_modelo(e->modelo);
    if (!m) return "Modelo invalido";
    if (!nome) return "Funcao invalida";
    _entidades_funcao f = (_entidades_funcao)engine_vetorPonteiro_indice_pegarPonteiro(
        ENGINE_MODULO_ENTIDADES, m->funcoes, nome);
    if (!f) return "Funcao invalida";
    f(entidade);
    return nullptr;
}

unsigned entidades_destruirEntidade(unsigned entidade) {
    // Its handle goes to the next entity made: nothing subscribed or scheduled in its name may call that one.
    tempo_cancelarEventos(entidade);
    entrada_cancelarInscricoes(entidade);
    fisica_cancelarTratadores(entidade);
    fisica_destruirCorpo(entidade); // with the configurations and bindings of its body
    if (entidade >= 2)
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades, entidade - 1);
    return 0;
}

void entidades_descartarEntidades() {
    for (unsigned p = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades);
         p >= 1; p--)
        if (ENTIDADES_entidade(p + 1)) entidades_destruirEntidade(p + 1);
    for (unsigned m = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_ENTIDADES, ENTIDADES.modelos);
         m >= 1; m--) {
        _entidades_modelo* modelo = ENTIDADES_modelo(m);
        if (!modelo) continue;
        ENTIDADES_esvaziarFuncoes(modelo->funcoes);
        engine_destruirVetorPonteiro(ENGINE_MODULO_ENTIDADES, modelo->funcoes);
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_ENTIDADES, ENTIDADES.modelos, m);
    }
}

const char* entidades_registrarDeNovo() {
    if (engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_ENTIDADES, ENTIDADES.modelos) != 0)
        return "Modelos ainda existem";
    return ENTIDADES_registrar();
}

unsigned entidades_pegarQuantidadeEntidades() {
    return engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades);
}

unsigned entidades_pegarProximaEntidade(unsigned entidade) {
    unsigned ultima = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_ENTIDADES, ENTIDADES.entidades) + 1;
    for (unsigned h = entidade < 2 ? 2 : entidade + 1; h > entidade && h <= ultima; h++)
        if (ENTIDADES_entidade(h)) return h;
    return 0;
}

void entidades_mudarRegistro(_entidades_registro registrar) {
    ENTIDADES.registrar = registrar;
}

bool entidades_mudarRegistroPadrao(_entidades_registro registrar) {
    ENTIDADES.padrao = registrar;
    return true;
}

unsigned entidades_finalizar() {
    engine_mudarIniciado(ENGINE_MODULO_ENTIDADES, 'N');
    return 0;
}
