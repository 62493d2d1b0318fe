#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The built board opened full screen on a 1920 x 1080 X server: it covers the
# screen, its canvas pixels are shown as whole blocks, and a real pointer
# drag moves a vertex by the canvas pixels under the pointer. Then under a
# window manager, on an 800 x 600 projector and on a 1280 x 720 screen with a
# panel: leaving full screen gives back the window as it was before, inside
# the work area.
#
#   e2e_fullscreen.sh QUINTORA XPANEL
set -uo pipefail
program=$1
panel=$2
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
# The sides may follow the sectors by a frame.
a_at_target() { snap "$shot" && [ "$(at 500 300)" = "$white" ] && [ "$(at 500 297)" = "$green" ]; }
wait_for 10 a_at_target || { echo "FAIL: A not at (500, 300): $(at 500 300) / $(at 500 297)"; exit 1; }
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

# Under a window manager. state sets X, Y, W and H to the board's client area
# on the screen, FL, FR, FT and FB to its frame's extents and STATE to its
# window states.
state() {
    eval "$(xwininfo -id "$win" | awk -F: '
        /Absolute upper-left X/ { print "X=" $2 + 0 }
        /Absolute upper-left Y/ { print "Y=" $2 + 0 }
        /^ *Width:/ { print "W=" $2 + 0 }
        /^ *Height:/ { print "H=" $2 + 0 }')"
    read -r FL FR FT FB < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
    [ -n "${FB:-}" ] || return 1
    STATE=$(xprop -id "$win" _NET_WM_STATE)
}
has() { [[ $STATE == *_NET_WM_STATE_$1* ]]; }
where() { echo "at $X $Y ${W}x$H, frame extents $FL $FR $FT $FB, ${STATE#*=}; work area $WA_X $WA_Y ${WA_W}x$WA_H"; }
frame_inside() {
    work_area
    [ $((X - FL)) -ge "$WA_X" ] && [ $((Y - FT)) -ge "$WA_Y" ] &&
        [ $((X + W + FR)) -le $((WA_X + WA_W)) ] && [ $((Y + H + FB)) -le $((WA_Y + WA_H)) ]
}
full_screen() { state && has FULLSCREEN && [ "$X $Y $W $H" = "0 0 $SCREEN_W $SCREEN_H" ]; }
maximised() { state && has MAXIMIZED_VERT && has MAXIMIZED_HORZ && ! has FULLSCREEN && frame_inside; }
normal() { state && ! has MAXIMIZED && ! has FULLSCREEN && frame_inside; }
normal_at() { normal && [ "$X $Y $W $H" = "$*" ]; }
# Restored from maximised: the board's own size, or in each direction as much
# of it as fits the work area with the frame.
restored() {
    normal && [ "$W" -le 917 ] && [ "$H" -le 687 ] &&
        { [ "$W" -eq 917 ] || [ $((W + FL + FR)) -ge $((WA_W - 20)) ]; } &&
        { [ "$H" -eq 687 ] || [ $((H + FT + FB)) -ge $((WA_H - 40)) ]; }
}
W= H= FL= FR= FT= FB= STATE= WA_X= WA_Y= WA_W= WA_H=
failed=0
expect() {
    local what=$1
    shift
    if wait_for 10 "$@"; then echo "PASS: $what"; else echo "FAIL: $what: $(where)"; failed=1; fi
}
key() { xdotool key --window "$win" "$1"; }
unmaximise() { wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz; }
maximise() { wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz; }
restart_board() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    start_board "$program" "$@"
}

stop_x
SCREEN_W=800
SCREEN_H=600
start_x
start_wm
start_board "$program"
expect "800 x 600: opens maximised, its frame on the screen" maximised
key F11
expect "800 x 600: F11 covers the screen" full_screen
key F11
expect "800 x 600: F11 twice gives back the maximised window" maximised
key F11
wait_for 10 full_screen
key Escape
expect "800 x 600: F11 then Escape gives back the maximised window" maximised
restart_board
wait_for 10 maximised
unmaximise
expect "800 x 600: restored, as large as fits, its frame on the screen" restored
restart_board --fullscreen
expect "800 x 600: --fullscreen covers the screen" full_screen
key F11
expect "800 x 600: --fullscreen then F11 gives the window it opens as, maximised" maximised

stop_x
SCREEN_W=1280
SCREEN_H=720
start_x
start_wm
start_panel "$panel" 40
start_board "$program"
expect "1280 x 720 with a panel: opens maximised above the panel" maximised
key F11
expect "1280 x 720 with a panel: F11 covers the whole screen" full_screen
key F11
expect "1280 x 720 with a panel: F11 twice gives back the maximised window above the panel" maximised
restart_board
wait_for 10 maximised
unmaximise
expect "1280 x 720 with a panel: restored, as large as fits, above the panel" restored
before="$X $Y $W $H"
key F11
wait_for 10 full_screen
key F11
expect "1280 x 720 with a panel: F11 twice gives back the restored window where it was" normal_at "$before"
maximise
wait_for 10 maximised
key F11
wait_for 10 full_screen
key Escape
expect "1280 x 720 with a panel: maximised by the user, F11 then Escape keeps it maximised" maximised
restart_board --fullscreen
wait_for 10 full_screen
key F11
expect "1280 x 720 with a panel: --fullscreen then F11 gives the maximised window above the panel" maximised
exit $failed
