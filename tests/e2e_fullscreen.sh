#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The built board opened full screen on a 1920 x 1080 X server: it covers the
# screen, its canvas pixels are shown as whole blocks, and a real pointer
# drag moves a vertex by the canvas pixels under the pointer.
set -uo pipefail
program=$1
SCREEN_W=1920
SCREEN_H=1080
. "$(dirname "$0")/xsession.sh"
start_x

start_board "$program" --fullscreen
covers() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$X $Y $WIDTH $HEIGHT" = "0 0 $SCREEN_W $SCREEN_H" ]
}
wait_for 10 covers || { echo "FAIL: window at $X $Y ${WIDTH}x$HEIGHT, not the whole screen"; exit 1; }
echo "PASS: the window covers the screen"

# The board's scale and the canvas's place: (8, 48) of the design, scaled and centred.
read -r s cx cy < <(awk -v w="$SCREEN_W" -v h="$SCREEN_H" 'BEGIN {
    s = w / 917 < h / 687 ? w / 917 : h / 687
    printf "%.9f %d %d\n", s, int((w - 917 * s) / 2 + 8 * s + 0.5), int((h - 687 * s) / 2 + 48 * s + 0.5)
}')
# The screen pixel at the centre of canvas pixel (x, y)'s block.
sx() { awk -v v="$1" -v s="$s" -v o="$cx" 'BEGIN { printf "%d", o + int((v + 0.5) * s) }'; }
sy() { awk -v v="$1" -v s="$s" -v o="$cy" 'BEGIN { printf "%d", o + int((v + 0.5) * s) }'; }
shot=$XDIR/shot.rgb
at() { pixel "$shot" "$(sx "$1")" "$(sy "$2")"; }
is() { snap "$shot" && [ "$(at "$1" "$2")" = "$3" ]; }

yellow="255 255 0"
green="0 128 0"
wait_for 10 is 400 110 "$yellow" || { echo "FAIL: initial sector at A not shown: $(at 400 110)"; exit 1; }

# Around the lower edge of A's sector, clear of the sides: every screen pixel
# shows the canvas pixel its centre falls in, so each block is of one colour,
# and the edge between yellow and green runs along block edges.
convert -size "${SCREEN_W}x$SCREEN_H" -depth 8 "rgb:$shot" \
    -crop "$(( $(sx 406) - $(sx 394) ))x$(( $(sy 134) - $(sy 118) ))+$(sx 394)+$(sy 118)" txt:- |
    awk -v s="$s" -v ox="$(( $(sx 394) - cx ))" -v oy="$(( $(sy 118) - cy ))" -F'[ ,:]+' '
    NR > 1 {
        bx = int((ox + $1 + 0.5) / s); by = int((oy + $2 + 0.5) / s); key = bx "," by; c = $3 " " $4 " " $5
        if (key in colour && colour[key] != c) mixed++
        colour[key] = c; seen[c] = 1
    }
    END {
        n = 0; for (c in seen) n++
        if (mixed) { print "FAIL: " mixed " screen pixels differ from their block"; exit 1 }
        if (n < 2) { print "FAIL: the looked-at place holds one colour only"; exit 1 }
    }' || exit 1
echo "PASS: canvas pixels shown as whole blocks"

# Drag A from (400, 100) to (500, 300) in canvas pixels, pressing at the
# centres of their blocks on the screen.
moves=()
for i in $(seq 1 100); do moves+=(mousemove "$(sx $((400 + i)))" "$(sy $((100 + 2 * i)))"); done
xdotool mousemove "$(sx 400)" "$(sy 100)" mousedown 1 "${moves[@]}" mouseup 1
wait_for 10 is 500 310 "$yellow" || { echo "FAIL: no sector at A's new place: $(at 500 310)"; exit 1; }
[ "$(at 400 110)" = "$green" ] || { echo "FAIL: old sector at A still shown: $(at 400 110)"; exit 1; }
# A is at (500, 300): the round ends of its sides reach (500, 300) but not
# three canvas pixels above it.
white="255 255 255"
[ "$(at 500 300)" = "$white" ] && [ "$(at 500 297)" = "$green" ] ||
    { echo "FAIL: A not at (500, 300): $(at 500 300) / $(at 500 297)"; exit 1; }
echo "PASS: a real drag moves the vertex by the canvas pixels under the pointer"

# Escape leaves full screen for the board's own size and place; F11 goes back.
xdotool key --window "$win" Escape
own() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$X $Y $WIDTH $HEIGHT" = "8 29 917 687" ]
}
wait_for 10 own || { echo "FAIL: after Escape the window is at $X $Y ${WIDTH}x$HEIGHT"; exit 1; }
xdotool key --window "$win" F11
wait_for 10 covers || { echo "FAIL: F11 did not cover the screen again: $X $Y ${WIDTH}x$HEIGHT"; exit 1; }
echo "PASS: Escape leaves full screen, F11 enters it"
exit 0
