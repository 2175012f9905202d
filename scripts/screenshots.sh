#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, headless: the menu, level 1 in flight,
# the death panel, the settings menu, the menu's settings page, its CONTROLS and ABOUT pages, game
# over, the victory scene and the table of best runs. Usage: scripts/screenshots.sh [path to the zorvatel program]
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
echo "screenshots: $out"
