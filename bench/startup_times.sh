#!/usr/bin/env bash
# Start-up of the window against its floors, in one run:
#  - process start to the first frame shown, for the game and for a bare SDL window that presents once
#    (hello_window, the floor);
#  - process start to the first usable screen (home for a returning player, the guided game for a new
#    one), against the floor's first frame plus the loading screen's half second.
# The game is run with --startup-times, which prints those moments; the game's pictures are drawn (no art
# cache) or read from the art cache. The programs take turns, RUNS rounds; the medians and the ratios to
# the floors are printed. Needs a display; without one it runs itself under Xvfb.
#
#     bench/startup_times.sh [BUILD_FOLDER] [RUNS]      (defaults: build/release, 9)
set -euo pipefail
build="${1:-build/release}"
runs="${2:-9}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/tavrin"
hello="$build/bench/hello_window"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy
loading_ms=500
# A returning player is one the guide no longer takes into a game: the loading screen goes on to home.
returning=(--data-dir "$scratch/returning" --remote-config "$root/tests/scenario/scripts/no_guide.json")
"$game" --headless --frames 120 "${returning[@]}" >/dev/null 2>&1

# "FIRST_FRAME_MS USABLE_MS" of one run of the command, from the moment its process starts (-1 for a
# moment it does not print).
timed() {
    local out
    out=$( (echo "start: ${EPOCHREALTIME/[.,]/}" && exec "$@" 2>/dev/null) || true)
    awk '/^start:/ {s = $2} /^first frame shown:/ {f = $4} /^first usable screen shown:/ {u = $5}
         END {printf "%.1f %.1f\n", f ? (f - s) / 1000 : -1, u ? (u - s) / 1000 : -1}' <<<"$out"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for kind in floor drawn cached new; do : >"$scratch/$kind"; done
export XDG_CACHE_HOME="$scratch/cache"
"$game" --startup-times "${returning[@]}" >/dev/null 2>&1  # the art cache of the first round
for ((i = 0; i < runs; i++)); do
    timed "$hello" >>"$scratch/floor"
    timed "$game" --startup-times "${returning[@]}" >>"$scratch/cached"
    rm -rf "$scratch/new"
    timed "$game" --startup-times --data-dir "$scratch/new" >>"$scratch/new"
    # Drawn last: the cache it writes is the next round's.
    rm -rf "$scratch/cache"
    timed "$game" --startup-times "${returning[@]}" >>"$scratch/drawn"
done
first() { cut -d' ' -f1 <"$scratch/$1" | median; }
usable() { cut -d' ' -f2 <"$scratch/$1" | median; }
awk -v runs="$runs" -v f="$(first floor)" -v load="$loading_ms" \
    -v df="$(first drawn)" -v du="$(usable drawn)" -v cf="$(first cached)" -v cu="$(usable cached)" \
    -v nf="$(first new)" -v nu="$(usable new)" 'BEGIN {
    u = f + load
    printf "process start to the first frame shown, medians of %d runs (ms):\n", runs
    printf "  floor, a window that presents once:        %6.0f\n", f
    printf "  the game, returning player, art cached:    %6.0f  (%.2f x floor)\n", cf, cf / f
    printf "  the game, new player, art cached:          %6.0f  (%.2f x floor)\n", nf, nf / f
    printf "  the game, returning player, art drawn:     %6.0f  (%.2f x floor)\n", df, df / f
    printf "process start to the first usable screen (ms):\n"
    printf "  floor, that window plus the loading %d ms: %6.0f\n", load, u
    printf "  home, returning player, art cached:        %6.0f  (%.2f x floor)\n", cu, cu / u
    printf "  guided game, new player, art cached:       %6.0f  (%.2f x floor)\n", nu, nu / u
    printf "  home, returning player, art drawn:         %6.0f  (%.2f x floor)\n", du, du / u
}'
