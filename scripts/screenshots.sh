#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, headless: the menu, level 1 in flight,
# the death panel, the settings menu, the menu's settings page, its CONTROLS and ABOUT pages, game
# over, the victory scene, the table of best runs and the best run watched again from the menu.
# Usage: scripts/screenshots.sh [path to the zorvatel program]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=${1:-$root/build-release/zorvatel}
out="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() {  # name scene seconds script-lines...
    local name=$1 scene=$2 seconds=$3
    shift 3
    mkdir -p "$work/$name"
    echo '{"enabled": true}' > "$work/$name/ads.json"
    printf '%s\n' "$@" > "$work/$name/input.txt"
    "$game" --headless --data-dir "$work/$name" --scene "$scene" --seconds "$seconds" \
        --input "$work/$name/input.txt" --screenshot "$out/$name.png" >/dev/null
}

shot menu 0 1.5
taps=()
for t in 1.20 1.35 1.50; do taps+=("$t key space down" "${t}5 key space up"); done
shot flight 1 1.6 "0.5 click start_button" "1.0 tap 360 700" "${taps[@]}"
shot death_panel 1 3.5 "0.5 click start_button" "1.0 tap 360 700" "1.1 stick -1 0"
shot settings 1 1.5 "0.5 click start_button" "0.8 click settings_button"
shot menu_settings 0 1.0 "0.5 click menu_gear"
shot about 0 1.0 "0.5 click menu_gear" "0.7 click menu_about_button"
shot controls 0 1.0 "0.5 click menu_gear" "0.7 click menu_controls_button"
# A ship shot, then three bank crashes: game over, with the run told.
shot game_over 1 9.2 "0.5 click start_button" "1.5 click shoot_button" "3.0 stick -1 0" \
    "5.0 click resume_button" "5.1 tap 360 700" "7.0 click resume_button" "7.1 tap 360 700"
shot victory 10 1.0
# After that game over, BEST RUNS: the table opens on the new run's name.
shot best_runs 1 10.0 "0.5 click start_button" "1.5 click shoot_button" "3.0 stick -1 0" \
    "5.0 click resume_button" "5.1 tap 360 700" "7.0 click resume_button" "7.1 tap 360 700" \
    "9.5 click death_best_runs" "9.7 click name_down_1"
# A run from QUICK to game over keeps its record: the menu offers WATCH BEST RUN, which plays
# the run again in the game.
watch="$work/watch"
mkdir -p "$watch"
printf '%s\n' "0.3 click quick_button" "1.0 click start_button" "2.0 click shoot_button" "3.5 stick -1 0" \
    "5.5 click resume_button" "5.6 tap 360 700" "7.5 click resume_button" "7.6 tap 360 700" > "$watch/run.txt"
"$game" --headless --data-dir "$watch" --input "$watch/run.txt" --seconds 10.5 >/dev/null
"$game" --headless --data-dir "$watch" --seconds 1.5 --screenshot "$out/menu_best_run.png" >/dev/null
echo "0.5 click watch_button" > "$watch/watch.txt"
"$game" --headless --data-dir "$watch" --input "$watch/watch.txt" --seconds 3.0 \
    --screenshot "$out/watching.png" >/dev/null
echo "screenshots: $out"
