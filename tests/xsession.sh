# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server and a look at its screen.
# Sourced; defines start_x, stop_x, start_wm, start_panel, start_board,
# find_board, find_canvas, snap and pixel.
# SCREEN_W and SCREEN_H give the screen's size.

XVFB_PID=
WM_PID=
PANEL_PID=
XDIR=$(mktemp -d)
app=
win=
# Ends the board and the X server, whatever the test did.
trap 'stop_x; rm -rf "$XDIR"' EXIT
SCREEN_W=${SCREEN_W:-1024}
SCREEN_H=${SCREEN_H:-768}

start_x() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null || {
        echo "SKIP: Xvfb, xdotool or ImageMagick missing"
        exit 77
    }
    rm -f "$XDIR/displayfd"
    exec 9<> "$XDIR/displayfd"
    Xvfb -displayfd 9 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp >"$XDIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local n=
    for _ in $(seq 100); do
        n=$(head -n1 "$XDIR/displayfd" 2>/dev/null || true)
        [ -n "$n" ] && break
        sleep 0.05
    done
    [ -n "$n" ] || { echo "FAIL: Xvfb did not start"; cat "$XDIR/xvfb.log"; exit 1; }
    export DISPLAY=":$n"
    unset QT_QPA_PLATFORM
    # No session bus: without an address the bus library launches one
    # through the X server, which can hang a start on a loaded machine;
    # these tests do not need a screen reader's bus.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDIR/no-session-bus
}

# Ends the board, the panel, the window manager and the X server, so that
# start_x can start another.
stop_x() {
    local pid
    for pid in "$app" "$PANEL_PID" "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    app= PANEL_PID= WM_PID= XVFB_PID=
    exec 9>&-
}

# start_wm: openbox on the X server, with its own configuration and none of
# the user's; waits until it manages the screen.
start_wm() {
    command -v openbox >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null && command -v wmctrl >/dev/null || {
        echo "FAIL: openbox, xprop, xwininfo or wmctrl missing (scripts/deps.sh installs them)"
        exit 1
    }
    mkdir -p "$XDIR/home"
    HOME=$XDIR/home XDG_CONFIG_HOME=$XDIR/home/config XDG_CACHE_HOME=$XDIR/home/cache XDG_DATA_HOME=$XDIR/home/data \
        openbox --sm-disable >"$XDIR/openbox.log" 2>&1 &
    WM_PID=$!
    # The check window comes early in its start; the work area once it
    # manages the screen.
    managed() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
            && xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
    }
    wait_for 10 managed || { echo "FAIL: openbox did not start"; cat "$XDIR/openbox.log"; exit 1; }
}

# work_area: sets WA_X, WA_Y, WA_W and WA_H to the window manager's work area.
work_area() {
    read -r WA_X WA_Y WA_W WA_H < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
}

# start_panel PROGRAM HEIGHT: the panel helper along the bottom of the
# screen; waits until the window manager has left it out of the work area.
start_panel() {
    local height=$2 try
    reserved() { work_area && [ "$WA_H" = $((SCREEN_H - height)) ]; }
    # A panel that maps while the window manager is still starting can go
    # unnoticed by it, as on a real desktop: it is started again then.
    for try in 1 2 3; do
        "$1" "$height" &
        PANEL_PID=$!
        wait_for 10 reserved && return
        kill "$PANEL_PID" 2>/dev/null
        wait "$PANEL_PID" 2>/dev/null
    done
    echo "FAIL: the panel is not left out of the work area: $WA_X $WA_Y ${WA_W}x$WA_H"
    exit 1
}

# snap FILE: the whole screen as raw RGB, 3 bytes a pixel.
snap() {
    import -window root -depth 8 "rgb:$1"
}

# pixel FILE X Y: "R G B" of a screen pixel.
pixel() {
    od -An -tu1 -j $((($3 * SCREEN_W + $2) * 3)) -N3 "$1" | awk '{print $1, $2, $3}'
}

# wait_for SECONDS COMMAND...: retries until the command succeeds.
wait_for() {
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $until ] || return 1
        sleep 0.1
    done
}

# find_board: waits for the board's window and sets win to it.
find_board() {
    # A board under the sanitizers on a loaded machine may take a while.
    win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quintora$' | head -n1)
    [ -n "$win" ] || { echo "FAIL: no window"; exit 1; }
}

# start_board PROGRAM [ARGS...]: runs the board on the X server, sets app to
# its process and win to its window.
start_board() {
    "$@" &
    app=$!
    find_board
}

# find_canvas: for a board at its design size, sets X and Y to the window's
# place, cx and cy to the canvas's (at (8, 48) in the window), and defines
# "at X Y" (the colour of canvas pixel X, Y on the last snap in $shot) and
# "is X Y COLOUR" (snaps, then compares).
find_canvas() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    cx=$((X + 8))
    cy=$((Y + 48))
    shot=$XDIR/shot.rgb
}
at() { pixel "$shot" $((cx + $1)) $((cy + $2)); }
is() { snap "$shot" && [ "$(at "$1" "$2")" = "$3" ]; }
