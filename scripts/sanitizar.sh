#!/usr/bin/env bash
# The whole game under AddressSanitizer (leaks included) and UBSan: builds the harness into
# build-sanitizar/ and plays the walkthrough to the level's end for 60 s of game time, every frame drawn,
# on a private X server. Any sanitizer report ends the run with a non-zero status.
#   scripts/sanitizar.sh [walkthrough]     (default testes/simulacao/roteiros/fim1.txt)
# Slow (a second full build of the engine): not part of `make test`.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
roteiro=$(realpath "${1:-testes/simulacao/roteiros/fim1.txt}")
pasta=build-sanitizar

if [ ! -f "$pasta/CMakeCache.txt" ]; then
  cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=Sanitizar >/dev/null
fi
# Only the harness (which links the game's libraries); the archive comes from the normal build when it is
# there, since the generator and the packer are not what is under test.
nice -n 10 cmake --build "$pasta" -j2 --target simulador
if [ -f build/recursos.dad ]; then
  cp build/recursos.dad "$pasta/recursos.dad"
else
  ASAN_OPTIONS=detect_leaks=0 nice -n 10 cmake --build "$pasta" -j2 --target arquivo_recursos
fi

# The walkthrough, lasting 60 s of game time whatever its own end.
roteiro60=$(mktemp)
trap 'rm -f "$roteiro60"' EXIT
sed -E 's/^([[:space:]]*)[0-9]+([[:space:]]+fim)/\160000\2/' "$roteiro" >"$roteiro60"

supressoes="$top/scripts/sanitizar.supp"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supressoes:print_suppressions=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24"
export ALSOFT_DRIVERS=null
cd "$pasta"
inicio=$(date +%s)
xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ./simulador -roteiro "$roteiro60" 16 S
echo "sanitizar: no sanitizer report ($(($(date +%s) - inicio)) s of wall time for the run)"
