#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built board in a real X server and drags it with real pointer
# events: the dragged tip carries its sector, and a zigzag memo stroke passes
# through every reported pointer position (no move was coalesced away).
set -uo pipefail
program=$1
. "$(dirname "$0")/xsession.sh"
start_x

start_board "$program"
find_canvas

yellow="255 255 0"
green="0 128 0"
red="255 0 0"
wait_for 10 is 400 110 "$yellow" || { echo "FAIL: initial sector at A not shown: $(at 400 110)"; exit 1; }

# Drag A from (400, 100) to (500, 300) in a burst of small moves.
moves=()
for i in $(seq 1 100); do moves+=(mousemove $((cx + 400 + i)) $((cy + 100 + 2 * i))); done
xdotool mousemove $((cx + 400)) $((cy + 100)) mousedown 1 "${moves[@]}" mouseup 1
wait_for 10 is 500 310 "$yellow" || { echo "FAIL: no sector at A's new place: $(at 500 310)"; exit 1; }
[ "$(at 400 110)" = "$green" ] || { echo "FAIL: old sector at A still shown: $(at 400 110)"; exit 1; }
echo "PASS: dragged tip carries its sector"

# メモ, then a zigzag below the star: every turn must be on the stroke.
xdotool mousemove $((X + 492)) $((Y + 24)) click 1
zig=()
points=()
for i in $(seq 1 150); do
    x=$((20 + 3 * i))
    y=$((i % 2 ? 585 : 615))
    zig+=(mousemove $((cx + x)) $((cy + y)))
    points+=("$x $y")
done
xdotool mousemove $((cx + 20)) $((cy + 600)) mousedown 1 "${zig[@]}" mouseup 1
last=${points[-1]}
wait_for 10 is ${last% *} ${last#* } "$red" || { echo "FAIL: stroke not drawn: $(at ${last% *} ${last#* })"; exit 1; }
missed=0
for p in "${points[@]}"; do
    [ "$(at ${p% *} ${p#* })" = "$red" ] || missed=$((missed + 1))
done
[ $missed -eq 0 ] || { echo "FAIL: $missed of ${#points[@]} pointer positions missing from the stroke"; exit 1; }
echo "PASS: all ${#points[@]} moves handled"

exit 0
