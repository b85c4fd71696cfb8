#!/usr/bin/env bash
# The idle play screen's cost: processor time of the game's process (all its threads) over 10 s of a
# fresh classic game left alone in the window, as a share of one core, with the music off and on; and
# of that, the sound mixer's thread. Runs each RUNS times, in turn, and prints the medians beside the
# goals. Needs a display; without one it runs itself under Xvfb. The sound goes to SDL's dummy device
# by default (a machine without a sound card has no other; SDL_AUDIODRIVER names another), whose mixing
# thread runs as a real device's would.
#
#     bench/idle_cpu.sh [BUILD_FOLDER] [RUNS] [SECONDS]      (defaults: build/default, 5, 10)
set -euo pipefail
build="${1:-build/default}"
runs="${2:-5}"
seconds="${3:-10}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs" "$seconds"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$build/src/tavrin"
no_guide="$root/tests/scenario/scripts/no_guide.json"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_CACHE_HOME="$scratch/cache"
# Seconds after the start before the measurement: the loading screen, the game's start and the
# services' start-up are over by then.
settle=4

# The music switch turned off on the settings tab, as a player does; the window run reads the store.
cat >"$scratch/music_off.txt" <<'SCRIPT'
wait 2
press UISystem/MainCanvas/UIHome/ButtonRoot/TabBar/TabSettings
wait 0.5
press UISystem/MainCanvas/UIHome/ButtonRoot/Pages/Settings/Top/Music/Switch
wait 0.5
quit
SCRIPT

# Nanoseconds on a processor of the process's threads: "TOTAL MIXER".
cpu_ns() {
    local total=0 mixer=0 t ns
    for t in /proc/"$1"/task/*; do
        ns=$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)
        total=$((total + ns))
        [[ "$(cat "$t/comm" 2>/dev/null)" == SDLAudio* ]] && mixer=$((mixer + ns))
    done
    echo "$total $mixer"
}

# One run: "TOTAL% MIXER%" of a core over the measured seconds.
measure() {  # measure MUSIC(on|off) RUN
    local data="$scratch/data-$1-$2" pid before after
    mkdir -p "$data"
    # The art is drawn once, into the cache, before the first run measures anything.
    "$game" --headless --data-dir "$data" --remote-config "$no_guide" --frames 1 >/dev/null 2>&1
    if [[ $1 == off ]]; then
        "$game" --headless --data-dir "$data" --remote-config "$no_guide" --script "$scratch/music_off.txt" \
            >/dev/null 2>&1
    fi
    "$game" --data-dir "$data" --remote-config "$no_guide" --skip-home --seed 5 >"$data/run.log" 2>&1 &
    pid=$!
    sleep "$settle"
    before=$(cpu_ns "$pid")
    sleep "$seconds"
    after=$(cpu_ns "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v b="$before" -v a="$after" -v s="$seconds" 'BEGIN {
        split(b, x, " "); split(a, y, " ")
        printf "%.3f %.3f\n", (y[1] - x[1]) / 1e7 / s, (y[2] - x[2]) / 1e7 / s
    }'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

"$game" --data-dir "$scratch/warm" --frames 1 >/dev/null 2>&1 || true
: >"$scratch/off" >"$scratch/on"
for ((i = 0; i < runs; i++)); do
    measure off "$i" >>"$scratch/off"
    measure on "$i" >>"$scratch/on"
done
echo "idle play screen, $seconds s in the window, medians of $runs runs (% of one core):"
for music in off on; do
    total=$(cut -d' ' -f1 "$scratch/$music" | median)
    mixer=$(cut -d' ' -f2 "$scratch/$music" | median)
    goal=$([[ $music == off ]] && echo 0.3 || echo 1.0)
    awk -v m="$music" -v t="$total" -v x="$mixer" -v g="$goal" 'BEGIN {
        printf "  music %-3s  %.2f %%, of which the mixer thread %.2f %%  (goal %.1f %%: %.2f of it)\n", m, t, x, g, t / g
    }'
done
