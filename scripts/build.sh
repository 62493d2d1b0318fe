#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what changed, everything or one target of it.
# Usage: build.sh [--target NAME] [build-dir [cmake options...]]
# The folder is configured afresh whenever the options or the compiler differ
# from those it was configured with, so that what is built is what was asked.
set -euo pipefail
cd "$(dirname "$0")/.."
target=()
if [ "${1:-}" = --target ]; then
    target=(--target "$2")
    shift 2
fi
dir=${1:-build}
shift || true
compiler=${CXX:-c++}
compiler_id="$(readlink -f "$(command -v "$compiler")") $("$compiler" --version | head -n1)"
options=$(printf '%s\n' "$@")
stamp="$dir/configured-with"
if [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$stamp" ] \
    || [ "$(sed -n 1p "$stamp")" != "$compiler_id" ] || [ "$(sed 1d "$stamp")" != "$options" ]; then
    # Options left out this time go back to their defaults; objects of another
    # compiler are of no use.
    if [ -f "$stamp" ] && [ "$(sed -n 1p "$stamp")" != "$compiler_id" ]; then
        rm -rf "$dir/CMakeFiles"
    fi
    rm -f "$dir/CMakeCache.txt"
    CXX=$compiler cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    { echo "$compiler_id"; [ -z "$options" ] || echo "$options"; } >"$stamp"
fi
cmake --build "$dir" "${target[@]}" -- -j"$(nproc)"
