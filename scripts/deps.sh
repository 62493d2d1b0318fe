#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing the board
# need, and any named after it (Firefox for the page's figures), but only
# those that are missing.
# Usage: deps.sh [PACKAGE]...
set -euo pipefail

packages=(
    build-essential cmake ninja-build
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    fonts-dejavu-core fonts-ipafont-gothic fonts-ipafont-mincho locales
    xvfb xdotool imagemagick librsvg2-bin openbox wmctrl x11-utils libx11-dev libxcb1-dev libxtst-dev libfontconfig-dev
    desktop-file-utils libxml2-utils at-spi2-core dbus-daemon dbus-bin libglib2.0-bin
    libcups2-dev cups cups-client printer-driver-cups-pdf poppler-utils
    libbenchmark-dev libgtest-dev python3
    lintian appstream reuse
    emscripten fonttools python3-brotli
    chromium firefox-esr
    # WebKitGTK's WebDriver server, and with it the library's MiniBrowser;
    # the bindings for the browser tests' own WebKitGTK browser.
    webkit2gtk-driver python3-gi gir1.2-webkit2-4.1
)
# The browser tests' driver runs on node; a node from elsewhere brings its own npm.
command -v npm >/dev/null || packages+=(nodejs npm)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
