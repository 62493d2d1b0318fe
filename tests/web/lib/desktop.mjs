// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop board's real window on a private X server of a given size,
// driven by X's own pointer (xdotool) and read from the screen (ImageMagick),
// for as long as a test plays a script on it beside the page.
import { execFile, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { repo } from './board.mjs';
import { startX } from './xserver.mjs';

const run = promisify(execFile);
const has = (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status === 0;

// Why the desktop's window cannot be shown here, or null.
export function noDesktop() {
    const missing = ['Xvfb', 'xdotool', 'import'].filter((tool) => !has(tool));
    if (missing.length) return `${missing.join(', ')} missing (scripts/deps.sh installs them)`;
    return null;
}

const program = () => {
    const path = process.env.QUINTORA_DESKTOP ?? join(repo, 'build/quintora');
    if (!existsSync(path)) throw new Error(`no desktop board at ${path}: scripts/build.sh build makes it`);
    return path;
};

// X's button numbers for the script's (1 left, 2 right, 4 middle).
const xButtons = { 1: 1, 2: 3, 4: 2 };

// The board on a screen of width × height device pixels, at this ratio
// (the toolkit's scale factor), full screen or at the size it opens at.
export async function startDesktop({ width, height, ratio = 1, fullscreen = false }) {
    const dir = mkdtempSync(join(tmpdir(), 'quintora-x-'));
    const { xvfb, display } = await startX(width, height);
    const env = { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(dir, 'no-session-bus')}` };
    delete env.QT_QPA_PLATFORM;
    if (ratio !== 1) env.QT_SCALE_FACTOR = String(ratio);
    else delete env.QT_SCALE_FACTOR;
    const board = spawn(program(), fullscreen ? ['--fullscreen'] : [], { env, stdio: ['ignore', 'inherit', 'inherit'] });
    const x = (...args) => run('xdotool', args, { env });
    const { stdout } = await run('timeout', ['60', 'xdotool', 'search', '--sync', '--onlyvisible', '--name', '^Quintora$'], { env });
    const win = stdout.trim().split('\n')[0];
    const geometry = async () => Object.fromEntries((await x('getwindowgeometry', '--shell', win)).stdout.trim().split('\n')
        .map((line) => line.split('=')).map(([k, v]) => [k, Number(v)]));
    let place = await geometry();
    // A full screen window may be mapped before it takes the whole screen.
    for (let i = 0; fullscreen && place.WIDTH !== width && i < 100; i++) {
        await new Promise((resolve) => setImmediate(resolve));
        await x('sync');
        place = await geometry();
    }
    return {
        // The window's place and size on the screen, in device pixels.
        window: { x: place.X, y: place.Y, width: place.WIDTH, height: place.HEIGHT },
        // A step of the script: a press, a move or a release at a point of
        // the screen, in device pixels.
        async mouse(type, [px, py], button = 1) {
            const args = ['mousemove', String(Math.floor(px)), String(Math.floor(py))];
            if (type === 'down') { args.push('mousedown', String(xButtons[button])) }
            if (type === 'up') { args.push('mouseup', String(xButtons[button])) }
            await x(...args);
        },
        async click([px, py]) {
            await x('mousemove', String(Math.floor(px)), String(Math.floor(py)), 'click', '1');
        },
        // The window's pixels once two looks in a row agree.
        async settled() {
            const look = async () => {
                const { stdout } = await run('import', ['-window', 'root', '-crop',
                    `${place.WIDTH}x${place.HEIGHT}+${place.X}+${place.Y}`, '+repage', '-depth', '8', 'rgba:-'],
                { env, encoding: 'buffer', maxBuffer: 64 << 20 });
                return { width: place.WIDTH, height: place.HEIGHT, data: new Uint8Array(stdout) };
            };
            let last = await look();
            for (let i = 0; i < 100; i++) {
                const now = await look();
                if (Buffer.compare(Buffer.from(now.data), Buffer.from(last.data)) === 0) return now;
                last = now;
            }
            throw new Error('the desktop window did not settle');
        },
        async close() {
            board.kill();
            await new Promise((resolve) => board.exitCode !== null || board.signalCode !== null ? resolve() : board.on('exit', resolve));
            xvfb.kill();
            await new Promise((resolve) => xvfb.exitCode !== null || xvfb.signalCode !== null ? resolve() : xvfb.on('exit', resolve));
            rmSync(dir, { recursive: true, force: true });
        },
    };
}
