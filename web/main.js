// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the board laid out for the viewport, the canvas view,
// and the core they show, compiled into this file beside them.

import { canvasRect, createBoard, fitBoard } from './layout.js';
import { CanvasView } from './canvasView.js';
import { connectBoard } from './wiring.js';
import { startInstallable } from './install.js';

startInstallable();

// The viewport's size, read before the board is there to be laid out.
const viewport = () => [document.documentElement.clientWidth, document.documentElement.clientHeight];
const firstViewport = viewport();
const board = createBoard(document.getElementById('board'));

// The core is built to compile synchronously: it is ready at once.
const core = createQuintoraCore();
const view = new CanvasView(board.gamen.element, core);
let wiring = null;
const fit = (size = viewport()) => {
    const [w, h] = size;
    fitBoard(board, w, h);
    view.layout(canvasRect(board), board.scale, window.devicePixelRatio || 1);
    wiring?.laidOut();
};
fit(firstViewport);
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
