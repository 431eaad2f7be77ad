#!/usr/bin/env bash
# Runs every test through CTest. Window tests need an X display: without one, a private Xvfb is used.
# -noreset: a server that resets when its last client leaves refuses the next test program meanwhile.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top/build"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ctest --output-on-failure -j2
fi
exec ctest --output-on-failure -j2
