#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as the first and only client of an X server, as in a
# kiosk started with xinit. An X server resets when its last client leaves
# (this one, started with -terminate, ends instead), so the program's look at
# the display before the toolkit starts must not be that last client.
set -uo pipefail
program=$1
. "$(dirname "$0")/xsession.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: Xvfb or xdotool missing"; exit 77; }
exec 9<> "$XDIR/displayfd"
Xvfb -displayfd 9 -terminate -nolisten tcp >"$XDIR/xvfb.log" 2>&1 &
XVFB_PID=$!
until n=$(head -n1 "$XDIR/displayfd" 2>/dev/null) && [ -n "$n" ]; do
    kill -0 $XVFB_PID 2>/dev/null || { echo "FAIL: Xvfb did not start"; cat "$XDIR/xvfb.log"; exit 1; }
    sleep 0.05
done
export DISPLAY=":$n"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# The toolkit reports its screen once it is connected; only then does the
# test connect too, so that it cannot keep the server from resetting.
QT_LOGGING_RULES='qt.qpa.screen.debug=true' "$program" 2>"$XDIR/board.log" &
app=$!
connected() { grep -q 'qt.qpa.screen: adding' "$XDIR/board.log" || ! kill -0 $app 2>/dev/null; }
wait_for 20 connected || { echo "FAIL: the board did not reach its display"; exit 1; }
kill -0 $app 2>/dev/null || { echo "FAIL: the board ended:"; cat "$XDIR/board.log"; exit 1; }
find_board
kill -0 "$XVFB_PID" 2>/dev/null || { echo "FAIL: the X server has ended"; exit 1; }
echo "PASS: the board opens as the only client of its X server"
