// Platform module internals.
#pragma once

// The module's log line ("PLATAFORMA - %s").
int PLATAFORMA_logar(const char* texto, int valor);
