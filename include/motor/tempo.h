// Time module (number 8): paces the frame loop on a tick clock (milliseconds in the game), keeps the
// current time, fires timed calls of entity functions, measures frames per second, and keeps
// chronometers readable as an engine property.
#pragma once

enum { TEMPO_MODELO_CRONOMETRO = 1 };

// Chronometer property (model TEMPO_MODELO_CRONOMETRO): ticks since the chronometer was created.
enum { TEMPO_CRONOMETRO_TEMPO = 1 };

// Starts the module with `taxa` ticks per second, after the engine core. Returns 1, or 0 when it could
// not start (the engine core not started, or refusing the module), with the reason left in
// engine_pegarFalhaInicio(ENGINE_MODULO_TEMPO).
int tempo_iniciar(char log, unsigned taxa);
// Ends the module: every timed event and chronometer is destroyed, nothing fires any more and nothing
// can be made until the module starts again (which, as for every module, takes a new engine_iniciar: the
// module's number stays registered). Logs nothing. Returns 1.
int tempo_finalizar();
// Waits until at least one tick has passed since the last frame, then advances the clock by the whole
// ticks measured (firing due events) and returns them.
unsigned tempo_aguardar();
// Advances the clock by `ticks` without waiting: frame statistics, current time, due events. This is
// the second half of tempo_aguardar, used directly by fixed-step runs. Nothing, and 0, while paused.
unsigned tempo_avancar(unsigned ticks);
unsigned tempo_tempoAtual();
// While 'S' the game clock holds: tempo_aguardar still paces frames, one tick each, but returns 0 and
// fires nothing, and the wall-clock time of a held frame never becomes game time.
void tempo_mudarPausa(char pausado);
char tempo_pegarPausa();
// The next tempo_aguardar measures from now: the time since the last frame, spent running the game
// ahead of the clock (a restart's skipped opening), does not count again.
void tempo_recomecarMedida();
unsigned tempo_pegarFPS();
unsigned tempo_pegarVelocidade();

// Calls the entity's named function `atraso` ticks from now (at a later frame, never at once). Its
// handle, or 0 (before the module's start also a line on the standard error stream, engine_exigirInicio).
unsigned tempo_criarEvento(unsigned entidade, const char* funcao, long atraso);
const char* tempo_destruirEvento(unsigned evento);
// Destroys every pending event of the entity (it is being destroyed: its handle will be another entity's).
// Returns how many were destroyed.
unsigned tempo_cancelarEventos(unsigned entidade);
// Timed events made and not yet fired or destroyed.
unsigned tempo_pegarQuantidadeEventos();
// Destroys every timed event and chronometer; the clock goes on.
void tempo_descartarObjetos();
// Its handle, or 0 (refused as an event is before the module's start).
unsigned tempo_criarCronometro();
const char* tempo_destruirCronometro(unsigned cronometro);

// The wall clock and the wait primitive. Tests replace them to check the pacing without real sleeps.
struct _tempo_relogio {
    void (*ler)(long* segundos, long* microssegundos);
    void (*esperarAte)(long segundos, long nanossegundos); // an absolute deadline on the same clock
};
// Null restores the system clock.
void tempo_mudarRelogio(const _tempo_relogio* relogio);
