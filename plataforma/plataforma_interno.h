// Platform module internals.
#pragma once

#include "motor/arquivo.h"

// The module's log line ("PLATAFORMA - %s").
int PLATAFORMA_logar(const char* texto, int valor);
// Makes the clipboard's UTF-8 text type known to the display before SFML first asks for it. SFML 2.5
// asks only whether the type exists and remembers the answer for the whole process: on a display where
// no window has named it yet, clipboard text would travel as 8-bit text (cut at the first character
// outside ASCII), and every window made afterwards would fail setting its title and end the process.
void PLATAFORMA_prepararAreaDeTransferencia();

// Null, or why the member's header would send the media library's decoder astray: a picture header
// claiming more than PLATAFORMA_IMAGEM_PIXELS_MAXIMO pixels, a progressive JPEG or one whose DC
// Huffman table holds a category above 16, or a WAV sound whose data comes before its format. Reads
// the member's first chunks and leaves it at its start.
const char* PLATAFORMA_cabecalhoRecusado(_arquivo* membro);
// Serves the members of an archive opened elsewhere, as start-up serves recursos.dad's: for the fuzzer
// that feeds the media loaders from an archive in memory. The archive stays the caller's.
void PLATAFORMA_usarRecursos(unsigned int arquivos);
