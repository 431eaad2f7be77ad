// Data module: text helpers shared by the whole program, and the program's one random generator.
// Later: variables attached to entities and referenceable random numbers.
#pragma once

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
