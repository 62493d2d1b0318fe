// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the board laid out for the viewport, the canvas view,
// and the core they show, compiled into this file beside them.

import { canvasRect, createBoard, fitBoard } from './layout.js';
import { CanvasView } from './canvasView.js';
import { connectBoard } from './wiring.js';

const board = createBoard(document.getElementById('board'));

createQuintoraCore().then((core) => {
    const view = new CanvasView(board.gamen.element, core);
    const fit = () => {
        const w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
        fitBoard(board, w, h);
        view.layout(canvasRect(board), board.scale, window.devicePixelRatio || 1);
    };
    fit();
    // Values sized to their text are placed again in the page's own faces.
    document.fonts.ready.then(fit);
    window.addEventListener('resize', fit);
    // A zoom changes the ratio without always resizing the viewport.
    const watchRatio = () => {
        matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
            fit();
            watchRatio();
        }, { once: true });
    };
    watchRatio();
    connectBoard(core, board, view);
});
