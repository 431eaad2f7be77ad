// Entities module (module 7): the game's object model. A model has a start function and named
// functions (its behaviour); an entity is one object of a model, with a physics body numbered with the
// entity's handle. Timed events, collisions and input reach the game only by calling an entity's
// function by name.
#pragma once

typedef void (*_entidades_funcao)(unsigned entidade);

// Registers module 7, installs the engine's dispatcher of entity functions, and runs the registration
// given to entidades_mudarRegistro, else the default one a content library installed (the game's content
// when it is linked in). The engine core and the time, physics and input modules must have started
// first. Null, "o modulo de X deve ser iniciado antes do de entidades" (also left in
// engine_pegarFalhaInicio), the engine's refusal composed after "Não foi possivel registrar o modulo de
// entidades: ", "Memoria insuficiente", or the registration's own error.
const char* entidades_iniciar(char log);
// The three creations below, called before the module's start (or after its end), return their failure
// value and are refused on the standard error stream (engine_exigirInicio).
// A new model; inicio (may be null) is called for every entity created from it. Returns its handle, or 0
// when memory runs out.
unsigned entidades_criarModelo(_entidades_funcao inicio);
// Adds or replaces a function; names match in any letter case. Null, "Modelo invalido", "Funcao invalida"
// (no name) or "Memoria insuficiente"; a failed call changes nothing.
const char* entidades_modelo_criarFuncao(unsigned modelo, const char* nome, _entidades_funcao funcao);
// Creates the entity with its body at (x, y), tenths of a pixel, then runs the model's start function.
// Handles start at 2 (body 1 is the mouse pointer's); 0, with nothing made or called, when the model
// does not exist or the entity or its body cannot be made.
unsigned entidades_criarEntidade(unsigned modelo, long x, long y);
// Null, "Entidade invalida", "Modelo invalido" or "Funcao invalida"; nothing is called on failure.
const char* entidades_entidade_chamarFuncao(unsigned entidade, const char* nome);
// Ends everything in the entity's name (timed events, input subscriptions, collision subscriptions), destroys
// its body with whatever drove or read it, and frees the handle for a later entity. Returns 0.
unsigned entidades_destruirEntidade(unsigned entidade);
// The module is no longer started; entities and models stay. Returns 0.
unsigned entidades_finalizar();
// Destroys every entity as entidades_destruirEntidade does, then every model: nothing of the game's
// objects is left here, and the next model made is handle 1 again.
void entidades_descartarEntidades();
// Runs the registration again, as the start does, over no models: a game building its world anew. Null,
// "Modelos ainda existem" (discard them first), or the registration's own error.
const char* entidades_registrarDeNovo();
// Entities not yet destroyed.
unsigned entidades_pegarQuantidadeEntidades();
// The lowest handle above `entidade` that holds an entity, or 0 when none does: walks every entity in
// ascending order across the gaps destroyed ones leave (start from 0 or 1).
unsigned entidades_pegarProximaEntidade(unsigned entidade);

// The registration entidades_iniciar runs: the program gives the game's content; tests of the modules give
// their own to start from an empty world; null goes back to the default. Kept across starts.
typedef const char* (*_entidades_registro)();
void entidades_mudarRegistro(_entidades_registro registrar);
// The registration run when none was given: a content library installs its own as it is loaded, so a
// program that starts the modules itself, in order, still gets the game, while the engine links without
// it. Returns true (for use in a static initialiser).
bool entidades_mudarRegistroPadrao(_entidades_registro registrar);
