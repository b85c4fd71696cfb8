#!/usr/bin/env bash
# Remakes the pictures in docs/screenshots/ from the built game (build/default), played by the scripts
# in scripts/screenshots/ in a small window (360 × 640) under Xvfb. Each run starts on an empty data
# folder with fixed seeds and clocks, so the pictures come out the same on every run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/default/src/tavrin"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -x "$game" ] || { echo "build the game first: cmake --preset default && cmake --build --preset default" >&2; exit 1; }
mkdir -p "$out"

play() {  # play NAME SEED NOW SCRIPT [OPTION...]
  local name=$1 seed=$2 now=$3 script=$4
  shift 4
  mkdir -p "$work/$name"
  (cd "$work/$name" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --seed "$seed" \
     --now "$now" --data-dir data --window-size 360x640 --script "$script" "$@" > run.log 2>&1) ||
    { echo "$name: the game stopped; see its log:" >&2; cat "$work/$name/run.log" >&2; exit 1; }
}

window_test() {  # window_test NAME FILTER: a window test that writes its saves and keeps its pictures
  local name=$1 filter=$2
  (SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x2000x24" "$root/build/default/tests/e2e_game_tests" \
     --gtest_filter="$filter" > "$work/$name.log" 2>&1) ||
    { echo "$name: the window test failed; see its log:" >&2; cat "$work/$name.log" >&2; exit 1; }
}

no_guide=(--remote-config "$root/tests/scenario/scripts/no_guide.json")
# A new player: the guide's three clears (yellow, blue and indigo blocks) and its hand on a prop.
play guide 7 "2026-03-02 10:00:00" "$root/scripts/screenshots/guide.txt"
play pause 23 "2026-12-24 08:00:00" "$root/scripts/screenshots/pause.txt" "${no_guide[@]}" --skip-home
play revive 7 "2026-03-02 10:00:00" "$root/tests/e2e/scripts/revive_gameover.txt" "${no_guide[@]}" --skip-home
# The way in: the loading screen, the home screen's four tabs and the transition into a game.
play home 3 "2026-03-05 09:00:00" "$root/tests/e2e/scripts/home_to_game.txt" "${no_guide[@]}"
# The settings tab with two switches off; the rating prompt of a new game after a finished one, three
# stars lit and the feedback form they lead to.
play settings 3 "2026-03-05 09:00:00" "$root/scripts/screenshots/settings.txt" "${no_guide[@]}"
play rate 7 "2026-03-02 10:00:00" "$root/scripts/screenshots/rate.txt" \
  --remote-config "$root/scripts/screenshots/rate_remote.json" --skip-home

# A replay watched in the window: a game played headless leaves its recording, which plays back paused
# 2.85 s in, the third shape held over the board.
mkdir -p "$work/replay"
(cd "$work/replay" && "$game" --headless --seed 23 --now "2026-12-24 08:00:00" --data-dir data "${no_guide[@]}" \
   --skip-home --script "$root/tests/scenario/scripts/three_drops.txt" > record.log 2>&1)
printf 'screenshot replay_watch.png\nquit\n' > "$work/replay/shot.txt"
play replay_watch 1 "2026-12-24 08:00:00" "$work/replay/shot.txt" --replay "$(ls "$work/replay/data/replays/"*.tvr)" \
  --replay-until 2.85

cp "$work/replay_watch/replay_watch.png" "$out/"
cp "$work/guide/guide_hand.png" "$work/pause/pause_menu.png" "$work/revive/revive_offer.png" "$out/"
for shot in loading home home_daily home_journey home_settings transition; do
  cp "$work/home/$shot.png" "$out/$shot.png"
done
cp "$work/settings/settings.png" "$work/rate/rate_stars.png" "$work/rate/rate_stars_lit.png" \
  "$work/rate/rate_feedback.png" "$out/"
cp "$work/guide/clear_first.png" "$out/clear_yellow.png"
cp "$work/guide/clear_second.png" "$out/clear_blue.png"
cp "$work/guide/clear_third.png" "$out/clear_indigo.png"
# A returning journey player, and a box won and handed out: the window tests write the saves (a theme climbed to level 7 with its box
# and badge won, an earlier theme's badges), plays tests/e2e/scripts/journey_map.txt and keeps its pictures.
journey="$root/build/default/e2e-screenshots/journey"
window_test journey 'GameWindow.AReturningJourneyPlayer*:GameWindow.ABoxWonInTheWindow*'
cp "$journey/journey_map.png" "$journey/journey_collection.png" "$out/"
# A box won in the window and handed out on the map, back on the journey tab.
cp "$root/build/default/e2e-screenshots/journey-reward/journey_box_open.png" "$out/journey_reward.png"
# A journey level with two item targets: its goal, then the counters in the top bar
# (tests/e2e/scripts/journey_level.txt, saves written by the window test).
level="$root/build/default/e2e-screenshots/journey_level"
window_test journey_level 'GameWindow.AJourneyLevelWithItemTargets*'
cp "$level/journey_level_goal.png" "$level/journey_level_items.png" "$out/"
echo "pictures written to $out"
