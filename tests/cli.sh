#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program where there is no display at all, as from a remote
# shell: --help and --version still answer, a wrong option is told with the
# help hint, and otherwise it says in one line that no display can be opened
# (or that the platform named has no plugin) and ends with status 1, not the
# toolkit's abort.
# Usage: cli.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

no_display='画面に接続できません / cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set'
hint="Try 'quintora --help' for more information."

# check STATUS STDOUT-FIRST-LINE STDERR ARGS...: STDERR is the whole of it, as
# a pattern where * stands for any text. QT_QPA_PLATFORM is set to $platform.
platform=
check() {
    local status=$1 out=$2 err=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        ${platform:+QT_QPA_PLATFORM=$platform} "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local first
    first=$(head -n1 "$work/out")
    # shellcheck disable=SC2053
    if [ "$got" != "$status" ] || [ "$first" != "$out" ] || [[ $(cat "$work/err") != $err ]]; then
        echo "FAIL: quintora ${platform:+(QT_QPA_PLATFORM=$platform) }$*: status $got (not $status)"
        echo "  stdout: $(cat "$work/out")"
        echo "  stderr: $(cat "$work/err")"
        failed=1
    else
        echo "PASS: quintora ${platform:+(QT_QPA_PLATFORM=$platform) }$* -> $status"
    fi
}

check 1 "" "$no_display"
check 1 "" "$no_display" --fullscreen
check 0 "Usage: quintora [OPTION]..." "" --help
check 0 "Usage: quintora [OPTION]..." "" -h --fullscreen
check 0 "quintora $version" "" --version
check 2 "" "quintora: unknown option --bogus
$hint" --bogus
check 2 "" "quintora: unknown option --fullscren
$hint" --help --fullscren
check 2 "" "quintora: option -display needs a value
$hint" -display
# A platform named on the command line is the user's choice and not looked into;
# an absent X server named with it is.
check 1 "" "画面に接続できません / cannot open a display: the X display :4097 does not answer" -platform xcb -display :4097
# A platform the toolkit has no plugin for is named with those there are, in one line.
no_plugin='画面に接続できません / cannot open a display: there is no platform plugin bogus; available platforms: *offscreen*'
check 1 "" "$no_plugin" -platform bogus
platform=bogus check 1 "" "$no_plugin"
platform=bogus check 1 "" "画面に接続できません / cannot open a display: DISPLAY is not set" -platform xcb
# -- ends the options.
check 1 "" "$no_display" --
check 2 "" "quintora: unexpected argument --help
$hint" -- --help

# The help is the one users read: it names the board in Japanese and every option.
"$program" --help >"$work/help"
for text in 星形の先端の角 --help --version --fullscreen -platform -display -style -session; do
    grep -qF -- "$text" "$work/help" || { echo "FAIL: the help lacks $text"; failed=1; }
done
exit $failed
