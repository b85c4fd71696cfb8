#!/usr/bin/env bash
# Start-up of the window against its floor: process start to the first frame shown, for the game
# (`tavrin --frames 1`: with the pictures drawn, and loaded from the art cache) and for a bare SDL window
# that presents once (hello_window). Runs them in turn, RUNS times each, and prints the medians and the
# ratios to the floor. Needs a display; without one it runs itself under Xvfb.
#
#     bench/startup_times.sh [BUILD_FOLDER] [RUNS]      (defaults: build/release, 9)
set -euo pipefail
build="${1:-build/release}"
runs="${2:-9}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
game="$build/src/tavrin"
hello="$build/bench/hello_window"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy

# Milliseconds of wall time of one run of the command.
elapsed() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$scratch/floor" >"$scratch/drawn" >"$scratch/cached"
for ((i = 0; i < runs; i++)); do
    elapsed "$hello" >>"$scratch/floor"
    rm -rf "$scratch/cache"
    XDG_CACHE_HOME="$scratch/cache" elapsed "$game" --frames 1 --data-dir "$scratch/data" >>"$scratch/drawn"
    XDG_CACHE_HOME="$scratch/cache" elapsed "$game" --frames 1 --data-dir "$scratch/data" >>"$scratch/cached"
done
floor=$(median <"$scratch/floor")
drawn=$(median <"$scratch/drawn")
cached=$(median <"$scratch/cached")
echo "start to first frame, medians of $runs runs (ms):"
echo "  floor, a window that presents once:   $floor"
awk -v d="$drawn" -v c="$cached" -v f="$floor" 'BEGIN {
    printf "  the game, pictures drawn:            %d  (%.2f x floor)\n", d, d / f
    printf "  the game, pictures from the cache:   %d  (%.2f x floor)\n", c, c / f
}'
