/*
 * Defines the Fisica fixture's static event log, clock and handler action.
 */
#include "fisica_teste.h"

std::vector<Evento> Fisica::eventos;
unsigned long Fisica::relogio = 0;
std::function<void()> Fisica::acao;
