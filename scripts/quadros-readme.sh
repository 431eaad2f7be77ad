#!/usr/bin/env bash
# Makes the README's pictures with the harness: frames of the first end's walkthrough (the logo, the
# character on trampoline 1, the end screen) and of the opening left alone (the text box), shrunk to the
# logical screen's 640 x 360 into docs/quadros/. Needs a build (make test or make run first).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top/build"
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
tela=()
if [ -z "${DISPLAY:-}" ]; then tela=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

# Every 12th frame of 16 ms: a picture each 192 ms of game time.
"${tela[@]}" ./simulador -roteiro ../testes/simulacao/roteiros/fim1.txt 16 S -quadros "$pasta/fim1" 12
# Nobody presses a key: the text box met at the landing stays up once the white screen has gone.
"${tela[@]}" ./simulador 0.25 16 S -quadros "$pasta/caixa" 25

mkdir -p "$top/docs/quadros"
reduzir() { convert "$1" -resize 640x360 -strip "$top/docs/quadros/$2"; }
reduzir "$pasta/fim1/00006144.png" logo.png
reduzir "$pasta/fim1/00015936.png" trampolim.png
reduzir "$pasta/caixa/00014400.png" caixa-de-texto.png
reduzir "$pasta/fim1/00046656.png" fim.png
echo "docs/quadros: logo.png trampolim.png caixa-de-texto.png fim.png"
