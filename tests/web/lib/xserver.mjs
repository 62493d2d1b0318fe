// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server of width × height pixels, for the tests that need a
// real display; its display number is what it writes on descriptor 3.
// `started` is told of the process at once, so that it can be ended even
// where the server never comes up.
import { spawn } from 'node:child_process';

export async function startX(width, height, started = () => {}) {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    started(xvfb);
    let log = '';
    xvfb.stderr.on('data', (d) => { log += d; });
    const display = await new Promise((resolve, reject) => {
        let got = '';
        xvfb.stdio[3].on('data', (d) => {
            got += d;
            if (got.includes('\n')) resolve(`:${got.trim()}`);
        });
        xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${log}`)));
        xvfb.once('error', reject);
    });
    return { xvfb, display };
}
