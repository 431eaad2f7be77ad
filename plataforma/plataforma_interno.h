// Platform module internals.
#pragma once

// The module's log line ("PLATAFORMA - %s").
int PLATAFORMA_logar(const char* texto, int valor);
// Makes the clipboard's UTF-8 text type known to the display before SFML first asks for it. SFML 2.5
// asks only whether the type exists and remembers the answer for the whole process: on a display where
// no window has named it yet, clipboard text would travel as 8-bit text (cut at the first character
// outside ASCII), and every window made afterwards would fail setting its title and end the process.
void PLATAFORMA_prepararAreaDeTransferencia();
