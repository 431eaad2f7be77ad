// Data module: start, frame update and the configuration wrappers for variables.
// Depends on the engine core (registry, vectors, configurations).
#include "motor/dados.h"
#include "dados/dados_interno.h"
#include "motor/engine.h"

// Shared state of the data module; it stays zeroed until dados_iniciar fills the log flag, the
// clock and the three vectors.
_dados_estado DADOS = {};

// Log texts are Windows-1252 bytes.
void DADOS_logar(const char* texto, long valor) {
    // Every line carries the flag given to dados_iniciar, so lines logged before dados_iniciar
    // carry the zeroed flag.
    engine_logar(DADOS.log, "DADOS - %s", texto, valor);
}

// Null, or the first registration's error text.
static const char* DADOS_registrarModelos() {
    // Each step runs only while erro is still null, so the first failure stops the chain and its
    // text is returned.
    const char* erro = engine_registrarModelo(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL);
    if (!erro)
        erro = engine_registrarPropriedade(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                           DADOS_variavel_pegarValor, DADOS_variavel_mudarValor, 'N');
    if (!erro) erro = engine_registrarModelo(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO);
    if (!erro)
        erro = engine_registrarPropriedade(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR,
                                           DADOS_numeroAleatorio_pegarValor, DADOS_numeroAleatorio_mudarValor,
                                           'N');
    return erro;
}

static const char* DADOS_recusarInicio(const char* erro) {
    return engine_recusarInicio(ENGINE_MODULO_DADOS, DADOS_logar,
                                "Falha ao iniciar m\xF3"
                                "dulo de dados",
                                erro);
}

const char* dados_iniciar(char log) {
    DADOS.log = log;
    DADOS_logar("Iniciando m\xF3"
                "dulo de dados",
                -1);
    // The engine module must already be started; otherwise the start is refused before anything is
    // registered or created.
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return DADOS_recusarInicio("o modulo engine deve ser iniciado antes do de dados");
    if (const char* erro = engine_registrarModulo(ENGINE_MODULO_DADOS)) return DADOS_recusarInicio(erro);
    // The clock restarts at zero on each start.
    DADOS.tempo = 0;
    DADOS.valores = engine_criarVetorPersistente(ENGINE_MODULO_DADOS);
    DADOS.donos = engine_criarVetorPonteiro(ENGINE_MODULO_DADOS);
    DADOS.aleatorios = engine_criarVetorPersistente(ENGINE_MODULO_DADOS);
    // All three vectors are created before any is checked, so one null among them refuses the
    // start.
    if (!DADOS.valores || !DADOS.donos || !DADOS.aleatorios)
        return DADOS_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    if (const char* erro = DADOS_registrarModelos()) return DADOS_recusarInicio(erro);
    // The module counts as started only after every step succeeded, so the functions below that
    // call engine_exigirInicio return 0 until then.
    engine_mudarIniciado(ENGINE_MODULO_DADOS, 'S');
    DADOS_logar("M\xF3"
                "dulo de dados iniciado com sucesso",
                -1);
    return nullptr;
}

int dados_atualizar(int passo) {
    // A zero or negative step leaves the clock and all configurations as they are.
    if (passo <= 0) return 0;
    // DADOS.tempo is the module's own clock, the sum of positive steps: steps of 16 and 17 put it
    // at 33.
    DADOS.tempo += static_cast<unsigned long>(passo);
    // Referenced random numbers draw again; unreferenced ones are not managed and are skipped.
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_DADOS, DADOS.aleatorios);
    // Handles start at 1; a null pointer marks a destroyed generator and is skipped.
    for (unsigned h = 1; h <= quantidade; h++)
        if (engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_DADOS, DADOS.aleatorios, h))
            engine_propriedade_invalidar(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR,
                                         h);
    // Variable configurations advance only after the random values are invalidated, against the
    // clock just updated.
    engine_config_configurar(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS.tempo, passo);
    return 0;
}

int dados_finalizar() {
    // Only the started flag is cleared; the vectors and the clock are kept.
    engine_mudarIniciado(ENGINE_MODULO_DADOS, 'N');
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Configurations of variables
// ---------------------------------------------------------------------------------------------------

unsigned dados_configurarVariavel() {
    if (engine_exigirInicio(ENGINE_MODULO_DADOS, __func__) != 'S') return 0;
    DADOS_logar("Configurando variavel", -1);
    return engine_criarConfig(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL);
}

const char* dados_config_mudarValor(unsigned config, long valor) {
    return engine_config_mudarPropriedadeContinua(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, config,
                                                  DADOS_VARIAVEL_VALOR, valor);
}

const char* dados_config_passarTempo(unsigned config, long tempo) {
    DADOS_logar("Passando", tempo);
    DADOS_logar("...na configura\xE7\xE3o", config);
    return engine_config_passarTempo(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, config, tempo);
}

unsigned dados_config_criarPonto(unsigned config, unsigned destino, long acao) {
    if (engine_exigirInicio(ENGINE_MODULO_DADOS, __func__) != 'S') return 0;
    DADOS_logar("Criando ponto para a configura\xE7\xE3o de variavel", config);
    return engine_config_criarPonto(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, config, destino, acao);
}

// A variable that does not exist yet is not created here.
unsigned dados_aplicarConfigVariavel(unsigned config, unsigned dono, const char* nome) {
    // Zero means the owner has no variable of that name, and 0 is returned without applying
    // anything.
    unsigned posicao = DADOS_variavel_buscarPosicao(dono, nome);
    if (!posicao) return 0;
    // The configuration's time counts from the module's current clock, not from the caller's.
    return engine_config_aplicar(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, config, posicao, DADOS.tempo);
}

const char* dados_cancelarConfigVariavel(unsigned aplicada) {
    return engine_config_cancelar(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, aplicada);
}
