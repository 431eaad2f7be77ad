// Walkthrough files: a level's key presses written down for people to read and for the harness to run.
// One step a line, "<time in ms of game time> pressionar|soltar <key>", closed by "<time> fim", the
// time the run lasts until. Keys go by their SFML names (Left, Space, A, Num1...). Blank lines and
// everything from a "#" on are ignored. Times never go back and stay within 24 hours.
#pragma once

#include "simulacao.h"

#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <vector>

enum { SIMULACAO_ROTEIRO_MAXIMO = 86400000 }; // the latest time a walkthrough may name, ms (24 h)

struct _simulacao_passo {
    unsigned tempo;          // game time in milliseconds
    bool pressionar;         // true: the key goes down; false: it comes up
    sf::Keyboard::Key tecla; // never sf::Keyboard::Unknown
};

struct _simulacao_roteiro {
    std::vector<_simulacao_passo> passos; // in the file's order, which is the order of their times
    unsigned fim;                         // the run lasts until this game time, ms
};

// The key of an SFML name ("Left", "Num0", "Return"...), case-sensitive; sf::Keyboard::Unknown if none.
sf::Keyboard::Key simulacao_pegarTecla(const std::string& nome);
// The SFML name of a key; null for sf::Keyboard::Unknown and anything out of range.
const char* simulacao_pegarNomeTecla(sf::Keyboard::Key tecla);

// Reads a walkthrough's text; `nome` (the file's name) starts every message. False on the first wrong
// line, with "<nome>:<line>: <what is wrong>" in *erro and *roteiro left as it was.
bool simulacao_interpretarRoteiro(const std::string& texto, const std::string& nome,
                                  _simulacao_roteiro* roteiro, std::string* erro);
// Reads a walkthrough file: appends its presses and releases to *acoes as the harness's actions and
// gives the time the run lasts until. False when the file cannot be read or has a wrong line, with one
// line in *erro and *acoes and *fim left as they were.
bool simulacao_lerRoteiro(const char* caminho, std::vector<_simulacao_acao>* acoes, unsigned* fim,
                          std::string* erro);
