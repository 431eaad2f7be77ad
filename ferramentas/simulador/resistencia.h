// Long runs of the real level, undrawn: scripted play loops through the size cycle, both trampolines and
// the first bridge while the game's memory and live record counts are read every simulated minute, to
// show that nothing piles up however long the game runs.
#pragma once

#include <cstdio>
#include <vector>

// Every simulated minute's figures. Counts are the highest seen in any frame of that minute; memory is
// read once, at the minute's end.
struct _simulacao_minuto {
    long memoria;      // resident memory, kB (VmRSS); -1 when it cannot be read
    long heap;         // kB handed out by the allocator and not given back: not checked, but it tells a leak
                       // (which raises it) from fragmentation (which raises only the resident memory)
    unsigned colisoes; // collision records held
    unsigned aplicacoes;  // configuration applications held, every module
    unsigned configs;     // configurations held, every module
    unsigned eventos;     // timed events pending
    unsigned impressoes;  // impressions held
    unsigned recursos;    // resources held
    unsigned avisos;      // entries of the character's size-change listener list
    unsigned lancamentos; // throws by a trampoline during the minute
    unsigned aberturas;   // bridge openings during the minute
};

// How far later minutes may go: memory within SIMULACAO_RESISTENCIA_PERMILHAGEM thousandths of its value
// after the first minute, and each count no more than SIMULACAO_RESISTENCIA_FOLGA above its highest in
// the reference minutes (the first third of the run, at least 2 and at most 10 minutes; the play repeats
// every 2 minutes).
enum {
    SIMULACAO_RESISTENCIA_PERMILHAGEM = 50,
    SIMULACAO_RESISTENCIA_FOLGA = 8,
    SIMULACAO_RESISTENCIA_MINIMO = 3, // minutes: shorter runs have nothing to compare
};

// Runs `minutos` simulated minutes (at least SIMULACAO_RESISTENCIA_MINIMO) of the started game with
// `passo` ms frames from the game's start, writing a line per minute to `saida`. Fills *minutos_lidos
// (one entry per minute) when given. True when every check holds; the failed ones are written to `saida`.
bool simulacao_resistir(unsigned minutos, unsigned passo, FILE* saida,
                        std::vector<_simulacao_minuto>* minutos_lidos = nullptr);
// The checks alone, over figures already read: false with one line per failure written to `saida`.
bool simulacao_verificarResistencia(const std::vector<_simulacao_minuto>& minutos, FILE* saida);
// Resident memory of this process, kB; -1 when /proc cannot be read.
long simulacao_pegarMemoria();
