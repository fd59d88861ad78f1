#!/usr/bin/env bash
# Start-up to the first shown main window, with a case on the command line, against a bare main
# window holding an examiner viewer, in the same run under one X virtual framebuffer. Each
# program reports its process age when its window has been shown; the medians of several runs
# and their ratio are printed (goal: VELDRA within 2x of the bare window).
# Usage: bash bench/startup_bench.sh [runs]
# The programs come from VELDRA_BENCH_BUILD (default build/test, the sanitized build that
# scripts/test makes with the benchmarks); an optimised build gives the representative figures:
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRA_TESTS=OFF -DVELDRA_BENCH=ON
#   cmake --build build/bench && VELDRA_BENCH_BUILD=build/bench bash bench/startup_bench.sh
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELDRA_BENCH_BUILD:-$src/build/test}"
runs="${1:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
export ASAN_OPTIONS="detect_leaks=0" VELDRA_UNATTENDED=1 QT_QPA_PLATFORM=xcb

"$build/veldra_sample_case" "$work/bench.qel" 10 5

inner() {
  local veldra=() bare=()
  for _ in $(seq "$runs"); do
    veldra+=("$("$build/VELDRA" "$work/bench.qel" 2>/dev/null | sed -n 's/.*shown after \([0-9]*\) ms.*/\1/p')")
    bare+=("$("$build/veldra_bare_viewer" 2>/dev/null | sed -n 's/.*shown after \([0-9]*\) ms.*/\1/p')")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  local v b
  v="$(median "${veldra[@]}")"
  b="$(median "${bare[@]}")"
  echo "VELDRA with a case:      ${veldra[*]} ms (median $v ms)"
  echo "bare examiner viewer:    ${bare[*]} ms (median $b ms)"
  awk -v v="$v" -v b="$b" 'BEGIN { printf "ratio: %.2f (goal: at most 2)\n", v / b }'
}
if [ -n "${DISPLAY:-}" ]; then
  inner
else
  # Under a virtual framebuffer of its own: the script runs itself again inside it.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bash "$0" "$runs"
fi
