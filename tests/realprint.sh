#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command against a CUPS daemon of its own: a private socket, an empty
# set of queues, and a PDF printer driver whose pages land in a directory the
# command is told about. A daemon already running on this machine is never
# touched; the one started here is stopped on the way out.
#
# Usage: realprint.sh COMMAND [ARGS...]
# The command sees:
#   CUPS_SERVER          the private daemon's socket
#   REALPRINT_PDF_DIR    where the PDF printer writes its pages
#   REALPRINT_QUEUE      the name to give the PDF queue (it also picks the driver's settings)
#   REALPRINT_PPD        the PDF printer's driver file, for lpadmin -P
#   REALPRINT_CUPSD_PID  the daemon, for a command that freezes or stops it itself
#   REALPRINT_LOG        the daemon's error log
#   REALPRINT_SPOOL      where the daemon keeps each job's document as the program sent it
# Exits 77 (skipped) where it cannot run such a daemon: not root, or the
# printing packages missing. A daemon that fails to start as root is a failure.
set -euo pipefail

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || skip "printing for real needs root: the PDF printer driver only runs under a CUPS daemon started as root"
for tool in cupsd cupsctl lpadmin lpstat cupsaccept cupsreject cupsenable cupsdisable pdfinfo pdftoppm; do
    command -v "$tool" >/dev/null || skip "$tool is missing; scripts/deps.sh installs it"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -f "$ppd" ] || skip "the PDF printer driver (printer-driver-cups-pdf) is missing; scripts/deps.sh installs it"

# Settings left behind by a run that was killed outright.
for stale in /etc/cups/cups-pdf-quintora-print-*.conf; do
    [ -e "$stale" ] || continue
    owner=${stale##*-}
    owner=${owner%.conf}
    kill -0 "$owner" 2>/dev/null || rm -f "$stale"
done

work=$(mktemp -d)
# Filters run as the daemon's unprivileged user and must reach the spool below.
chmod 755 "$work"
queue="quintora-print-$$"
# The driver reads its settings from a fixed place, chosen by the queue's device name.
driver_conf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=

cleanup() {
    if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
        # A daemon frozen by the test must run again to hear the request to stop.
        kill -CONT "$cupsd_pid" 2>/dev/null || true
        kill -TERM "$cupsd_pid" 2>/dev/null || true
    fi
    [ -n "$cupsd_pid" ] && wait "$cupsd_pid" 2>/dev/null || true
    rm -f "$driver_conf"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$work/etc" "$work/spool" "$work/cache" "$work/state" "$work/log" "$work/pdf" "$work/pdf-spool" "$work/home"
chmod 755 "$work/log" "$work/pdf-spool"
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
EOF
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
PreserveJobFiles Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
cat >"$driver_conf" <<EOF
Out $work/pdf
AnonDirName $work/pdf
Spool $work/pdf-spool
Log $work/log
Grp root
EOF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!

export CUPS_SERVER="$work/cups.sock"
# Nothing of this machine's own printing setup may leak in: no default queue
# from the environment, lpoptions or client.conf.
export CUPS_SERVERROOT="$work/etc"
export HOME="$work/home"
unset PRINTER LPDEST

# Ready once it answers; given up on if it exits or takes half a minute.
for _ in $(seq 300); do
    cupsctl >/dev/null 2>&1 && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
done
if ! cupsctl >/dev/null 2>&1; then
    echo "the private CUPS daemon did not start:" >&2
    tail -n 20 "$work/log/error_log" >&2 2>/dev/null || true
    exit 1
fi

export REALPRINT_PDF_DIR="$work/pdf"
export REALPRINT_QUEUE="$queue"
export REALPRINT_PPD="$ppd"
export REALPRINT_CUPSD_PID="$cupsd_pid"
export REALPRINT_LOG="$work/log/error_log"
export REALPRINT_SPOOL="$work/spool"
status=0
"$@" || status=$?
exit "$status"
