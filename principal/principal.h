// Program entry: reads the command line, starts every module in a fixed order, runs the frame loop
// while the game window is open, and shuts the modules down.
#pragma once

// The three command-line flags, each 'S' or 'N'.
struct _principal_opcoes {
    char log;       // "-log": every module writes its trace to the standard error stream
    char telaCheia; // "-telacheia": full screen
    char vsync;     // "-vsyncOff" turns vertical sync off
};

// Arguments are compared whole and case-sensitively; anything else is ignored, repeats are harmless.
_principal_opcoes principal_lerOpcoes(int argc, char** argv);
// The whole run; the exit status is always 0.
int principal_executar(int argc, char** argv);
