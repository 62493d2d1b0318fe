#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop board's window as a PNG, at its design size, after a drag of
# real X pointer moves: what the page's canvas is compared with.
# Usage: desktop-window.sh PROGRAM OUT.png [FROM_X FROM_Y TO_X TO_Y]  (canvas pixels)
set -uo pipefail
program=$1 out=$2
shift 2
. "$(dirname "$0")/../xsession.sh"
start_x
start_board "$program"
find_canvas
wait_for 10 is 400 110 "255 255 0" || { echo "the board showed no sector at A" >&2; exit 1; }
if [ $# -eq 4 ]; then
    moves=()
    for i in $(seq 1 20); do
        moves+=(mousemove $((cx + $1 + ($3 - $1) * i / 20)) $((cy + $2 + ($4 - $2) * i / 20)))
    done
    xdotool mousemove $((cx + $1)) $((cy + $2)) mousedown 1 "${moves[@]}" mouseup 1
fi
# Off the window, so that no control shows its hover look.
xdotool mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1))
# Until two looks in a row agree.
last= 
for i in $(seq 100); do
    import -window root -crop "917x687+$X+$Y" +repage "$XDIR/look$i.png"
    if [ -n "$last" ] && cmp -s <(convert "$last" rgb:-) <(convert "$XDIR/look$i.png" rgb:-); then
        convert "$XDIR/look$i.png" -strip "$out"
        exit 0
    fi
    last=$XDIR/look$i.png
done
echo "the window did not settle" >&2
exit 1
