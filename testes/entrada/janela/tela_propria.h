// The X server of this test program alone: an Xvfb on a free display number, started before the first
// test and named in DISPLAY for everything the tests open or start (windows, xdotool, the game), so that
// no window of another test running at the same time can take the pointer or the keyboard. Also what a
// window manager does that the tests need: find a window by its title and ask it to close.
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

// An X window id. Xlib's header stays out of the tests: its macros (None, Status...) clash with SFML's
// and GoogleTest's names.
typedef unsigned long JanelaX;

// Waits up to `segundos` for the window to be shown; false when it is not.
bool esperarVisivel(JanelaX janela, double segundos = 10);
// The first window, in stacking order from the root down, whose title is `titulo`; 0 if none.
JanelaX procurarJanela(const char* titulo);
// What a window manager's close button sends: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
// False when the window does not take part in that protocol (a manager would then kill its client).
bool pedirFechamento(JanelaX janela);
// What the server shows on its whole screen, into *imagem; false when it cannot be read. In-process
// and quick: a test can look at the screen while a game runs without taking its processor time.
bool capturarTela(sf::Image* imagem);
// The icon the window asks to be shown with (_NET_WM_ICON; its first picture), into *icone; false when
// it has none.
bool lerIcone(JanelaX janela, sf::Image* icone);
// Runs xdotool with the arguments on this server; its exit status.
int xdotool(const std::string& argumentos);
