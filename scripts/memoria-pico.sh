#!/usr/bin/env bash
# Peak resident memory of the real game played through each of its two ends, drawing every frame under
# a virtual display at the fixed 16 ms step, and, for reference, of a plain SFML program that opens the
# same window and uploads the pictures the game opens at start-up. Each game run takes minutes on a
# software-rendered display.
#   scripts/memoria-pico.sh [walkthrough names...]   (default: fim1 fim2)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
simulador="$top/build/simulador"
[ -x "$simulador" ] || { echo "build the project first (scripts/construir.sh)" >&2; exit 1; }
limite_mb=150
falhou=0
xvfb() { ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }

# The plain program's floor: the window and pictures the game reports at its first frame.
bench="$top/build/ferramentas/bench_partida"
if [ -x "$bench" ]; then
  relato=$(cd "$top/build" && xvfb "$bench" -jogo 2>/dev/null) || relato=""
  janela=$(sed -n 's/^janela //p' <<<"$relato")
  mapfile -t imagens < <(sed -n 's/^imagem //p' <<<"$relato")
  if [ -n "$janela" ] && [ ${#imagens[@]} -gt 0 ]; then
    medida=$(mktemp)
    # shellcheck disable=SC2086
    (cd "$top/build" && xvfb /usr/bin/time -f "%M" -o "$medida" "$bench" -sfml $janela "${imagens[@]}" \
      >/dev/null 2>&1) &&
      awk -v k="$(tail -1 "$medida")" -v n="${#imagens[@]}" \
        'BEGIN { printf "plain SFML, same window and %d pictures: peak resident memory %.1f MB\n", n, k / 1024 }'
    rm -f "$medida"
  fi
fi

for roteiro in "${@:-fim1 fim2}"; do
  for nome in $roteiro; do
    arquivo="$top/testes/simulacao/roteiros/$nome.txt"
    medida=$(mktemp)
    # The sound device is absent here anyway; the null driver keeps the run quiet and alike everywhere.
    (cd "$top/build" && xvfb /usr/bin/time -f "%M" -o "$medida" "$simulador" -roteiro "$arquivo" 16 S \
      >/dev/null 2>&1) || {
      echo "$nome: the run failed" >&2
      falhou=1
      rm -f "$medida"
      continue
    }
    kb=$(tail -1 "$medida")
    rm -f "$medida"
    mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
    echo "$nome: peak resident memory $mb MB (target <= $limite_mb MB)"
    awk -v k="$kb" -v l="$limite_mb" 'BEGIN { exit !(k / 1024 <= l) }' || falhou=1
  done
done
exit $falhou
