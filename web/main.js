// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the board laid out for the viewport, the canvas view,
// and the core they show, compiled into this file beside them. Where the
// board cannot start, the page's own message says so instead.

import { canvasRect, createBoard, fitBoard } from './layout.js';
import { CanvasView } from './canvasView.js';
import { connectBoard } from './wiring.js';
import { loadCore } from './core.js';
import { createCoreInterface } from './coreInterface.js';
import { createTurnHint } from './turnHint.js';
import { startInstallable } from './install.js';

startInstallable();

// The viewport's size, read before the board is laid out for it.
const viewport = () => [document.documentElement.clientWidth, document.documentElement.clientHeight];

class NoWebAssembly extends Error {}

// How long the core may take to start before the page says it cannot:
// generous, for a slow school laptop; a test may set its own
// (quintoraStartLimit, in milliseconds) before the page runs.
const StartLimit = 20_000;

function withinLimit(loading) {
    const limit = typeof globalThis.quintoraStartLimit === 'number' ? globalThis.quintoraStartLimit : StartLimit;
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`the WebAssembly did not start within ${limit / 1000} s`)), limit);
        loading.then(resolve, reject).finally(() => clearTimeout(timer));
    });
}

async function start() {
    if (typeof WebAssembly !== 'object')
        throw new NoWebAssembly();
    // Compiled while the board is built.
    const loading = loadCore(document.getElementById('core-wasm'));
    const board = createBoard(document.getElementById('board'));
    // Laid out by the core's rule once it runs, unseen until then.
    const core = createCoreInterface(await withinLimit(loading));
    const view = new CanvasView(board.gamen.element, core);
    const turnHint = createTurnHint(document.body, core);
    let wiring = null;
    // The canvas laid out where the board already is.
    const layCanvas = () => {
        view.layout(canvasRect(board), board.scale, window.devicePixelRatio || 1);
        wiring?.laidOut();
    };
    const fit = () => {
        const [w, h] = viewport();
        fitBoard(board, core, w, h);
        layCanvas();
        turnHint.update(w, h);
    };
    fit();
    // Values sized to their text are placed again in the page's own faces,
    // where they were not ready yet.
    if (document.fonts.status !== 'loaded')
        document.fonts.ready.then(() => fit());
    window.addEventListener('resize', () => fit());
    // A zoom changes the ratio without always resizing the viewport.
    const watchRatio = () => {
        matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
            fit();
            watchRatio();
        }, { once: true });
    };
    watchRatio();
    wiring = connectBoard(core, board, view);
}

// The page's message, with what is known of the cause; the error's own
// words for whoever looks after the browser.
function showUnstarted(error) {
    const cause = error instanceof NoWebAssembly ? 'wasm' : 'error';
    for (const line of document.querySelectorAll(`#unstarted [data-cause="${cause}"]`))
        line.hidden = false;
    if (cause === 'error')
        document.querySelector('#unstarted .detail').textContent = String(error);
    document.documentElement.classList.replace('starting', 'unstarted');
}

// The board runs, even after an earlier script's error brought the message.
function started() {
    document.getElementById('unstarted').remove();
    document.documentElement.classList.remove('starting', 'unstarted');
}

start().then(started, showUnstarted);
