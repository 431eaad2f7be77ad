// Data module (number 6): named variables per owner (an entity handle, or 0 for globals) with numbered
// sub-values at any depth, random numbers usable in expressions, the text helpers shared by the whole
// program, and the program's one pseudo-random generator.
//
// A variable's top-level value is an engine property at the variable's position, so it can be
// referenced, bound and configured; a random number is a volatile property at its handle.
#pragma once

#include "motor/engine.h"

enum { DADOS_MODELO_VARIAVEL = 1, DADOS_MODELO_ALEATORIO = ENGINE_MODELO_VOLATIL };

// Variable property (model DADOS_MODELO_VARIAVEL).
enum { DADOS_VARIAVEL_VALOR = 1 };
// Random number property (model DADOS_MODELO_ALEATORIO): a fresh draw between its limits.
enum { DADOS_ALEATORIO_VALOR = 1 };

// --- Text helpers. Every text returned is a new heap string (malloc) owned by the caller. ---

// Copy with every byte lower-cased (ASCII letters only); null for null.
char* dados_texto_paraMinusculo(const char* texto);
// a followed by b. A leading backspace (byte 8) in b erases a's last byte, in place, first.
char* dados_texto_concatenar(char* a, const char* b);
// Decimal form of numero, zero-padded to at least largura characters when largura is not 0.
char* dados_texto_numeroParaTexto(long numero, long largura);
char* dados_texto_caractereParaTexto(char caractere);
// Characters, counting bytes 0x80..0xBF as continuations of the character before them.
long dados_texto_tamanho(const char* texto);
// Character index of busca searched from character inicio, direcao 'F' forward or 'T' backward; -1 if absent.
long dados_texto_posicao(const char* texto, const char* busca, long inicio, char direcao);
// Characters inicio up to, not including, fim; null when inicio is not a character of texto.
char* dados_texto_parte(const char* texto, long inicio, long fim);

// --- The program's pseudo-random generator: 15-bit results (0..32767), one sequence for everyone. ---

void dados_gerador_semear(unsigned semente);
int dados_gerador_sortear();

// --- Module ---

// Registers module 6 with its variables and random numbers, after the engine core. Null, or why it could
// not start ("o modulo engine deve ser iniciado antes do de dados", the engine's refusal, "Memoria
// insuficiente").
const char* dados_iniciar(char log);
// Advances the module clock and variable configurations, and draws new random numbers; nothing for passo <=
// 0.
int dados_atualizar(int passo);
// The module is no longer started; what it holds stays. Returns 0.
int dados_finalizar();
// Configurations of variables, their points and random numbers made before the module's start: 0, and the
// call is refused on the standard error stream (engine_exigirInicio).

// --- Variables. The trailing arguments are n child numbers (unsigned), outermost first. ---

// Sets the variable (n = 0, through the engine) or the sub-value, creating what is missing.
const char* dados_mudarVariavel(unsigned dono, const char* nome, long valor, unsigned n, ...);
// The value, or 0 when the variable or a sub-value is missing.
long dados_pegarVariavel(unsigned dono, const char* nome, unsigned n, ...);
// The variable's engine position, creating it with value 0 if missing.
unsigned dados_variavel_pegarPosicao(unsigned dono, const char* nome);
// The highest child number in use under the variable or sub-value; 0 when missing.
unsigned dados_variavel_pegarTamanho(unsigned dono, const char* nome, unsigned n, ...);
// Removes the variable (n = 0) or one sub-value with everything below it.
unsigned dados_destruirVariavel(unsigned dono, const char* nome, unsigned n, ...);

// Visits every variable and sub-value of every owner in one order that depends only on what is stored, never
// on which positions or handles were reused: owners ascending (0, the globals, first), each owner's names in
// ascending order of their lower-cased bytes, each variable followed by its sub-values, child numbers
// ascending and depth first. caminho is the lower-cased name, then "[n]" per child number from the outermost
// ("tiles", "tiles[2]", "tiles[2][5]"); it lives only for the call. valor is what dados_pegarVariavel
// reads: a managed top-level value through the engine, as the game would read it. visitar must not create
// or destroy variables.
void dados_percorrerVariaveis(void (*visitar)(void* contexto, unsigned dono, const char* caminho, long valor),
                              void* contexto);

// Destroys every variable of every owner, the global ones (owner 0) included, and every random number: a
// game building its world again finds none of the old world's values under its new entities' handles.
void dados_descartarObjetos();
// Top-level variables and random numbers not yet destroyed.
unsigned dados_pegarQuantidadeVariaveis();

// --- Configurations of variables (timed scripts of their values) ---

unsigned dados_configurarVariavel();
const char* dados_config_mudarValor(unsigned config, long valor);
const char* dados_config_passarTempo(unsigned config, long tempo);
unsigned dados_config_criarPonto(unsigned config, unsigned destino, long acao);
unsigned dados_aplicarConfigVariavel(unsigned config, unsigned dono, const char* nome);
const char* dados_cancelarConfigVariavel(unsigned aplicada);

// --- Random numbers between minimo and maximo, inclusive; one value per frame when referenced ---

unsigned dados_criarNumeroAleatorio(long minimo, long maximo);
long dados_numeroAleatorio_pegarValor(unsigned numero);
const char* dados_destruirNumeroAleatorio(unsigned numero);
