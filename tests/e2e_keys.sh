#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built board in a real X server and uses it with real key events
# only: Space ticks "angle" and "angle2", Tab reaches the canvas, C and the
# arrow keys move vertex C, and its sector is read back from the screen.
# Then the mouse holds a vertex while Space switches a mode on and off: the
# release still ends the drag. With a second argument, the window is saved
# there as a PNG after the key moves.
set -uo pipefail
program=$1
shotfile=${2:-}
. "$(dirname "$0")/xsession.sh"
start_x

start_board "$program"
find_canvas
win_at() { pixel "$shot" $((X + $1)) $((Y + $2)); }
win_is() { snap "$shot" && [ "$(win_at "$1" "$2")" = "$3" ]; }

green="0 128 0"
magenta="255 0 255"
ring="0 0 160"
# Inside C's sector, outside the ring that marks C once chosen.
wait_for 10 is 579 206 "$magenta" || { echo "FAIL: initial sector at C not shown: $(at 579 206)"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"

# Tab until the ring stands at the given window pixel; after each Tab, the
# ring has moved once the screen differs from before it.
moved() { snap "$shot" && ! cmp -s "$shot" "$XDIR/before.rgb"; }
tab_to() {
    for _ in $(seq 40); do
        snap "$XDIR/before.rgb"
        xdotool key Tab
        wait_for 5 moved || return 1
        [ "$(win_at "$1" "$2")" = "$ring" ] && return 0
    done
    return 1
}
# "angle" at (840, 536): its ring passes left of it at x = 837.
tab_to 837 548 || { echo "FAIL: Tab never reached \"angle\""; exit 1; }
xdotool key space Tab space
# The rows shown: the screen holds still with the total's row drawn.
still() { snap "$XDIR/before.rgb" && snap "$shot" && cmp -s "$shot" "$XDIR/before.rgb"; }
wait_for 10 moved && wait_for 10 still || { echo "FAIL: the angle rows did not appear"; exit 1; }
# The canvas at (8, 48): its ring runs down its left edge at x = 5.
tab_to 5 300 || { echo "FAIL: Tab never reached the canvas"; exit 1; }
echo "PASS: Tab reaches the canvas"

keys=(c)
for i in $(seq 10); do keys+=(Right); done
keys+=(shift+Down)
xdotool key "${keys[@]}"
wait_for 10 is 589 216 "$magenta" || { echo "FAIL: no sector at C's new place: $(at 589 216)"; exit 1; }
[ "$(at 579 206)" = "$green" ] || { echo "FAIL: C's old sector still shown: $(at 579 206)"; exit 1; }
echo "PASS: C moved by (10, 10) with real key events"

if [ -n "$shotfile" ]; then
    import -window "$win" "$shotfile" || { echo "FAIL: no screenshot"; exit 1; }
    echo "saved $shotfile"
fi

# The mouse holds A while Space switches 直線 on; after the release and
# switching back, the pointer moves with no button held and A stays.
yellow="255 255 0"
snap "$XDIR/before.rgb"
xdotool key Tab
wait_for 5 moved && [ "$(win_at 229 24)" = "$ring" ] || { echo "FAIL: Tab from the canvas did not reach 直線"; exit 1; }
xdotool mousemove $((cx + 400)) $((cy + 100)) mousedown 1 mousemove $((cx + 410)) $((cy + 110)) key space
xdotool mouseup 1 key space
for i in $(seq 1 20); do xdotool mousemove $((cx + 410 + 5 * i)) $((cy + 110 + 10 * i)); done
snap "$XDIR/before.rgb"
wait_for 10 still || { echo "FAIL: the screen did not settle"; exit 1; }
[ "$(at 410 120)" = "$yellow" ] || { echo "FAIL: A did not stay where the release left it: $(at 410 120)"; exit 1; }
echo "PASS: a release ends the drag although 直線 was keyed on during it"
exit 0
