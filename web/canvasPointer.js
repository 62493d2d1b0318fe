// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The mouse, the pen and the fingers on the canvas into the board, in
// canvas pixels; the printed page hears whether any is held.

import { listenPointer } from './pointer.js';

// `afterEvent(move)` shows what a call into the board changed. Gives back
// what the page calls whenever it lays the board out again.
export function listenCanvasPointer(core, board, printed, afterEvent) {
    const gamen = board.gamen.element;
    // Where the canvas stands in the viewport, read again only once the page
    // was laid out anew or scrolled: read per move, it would lay the page out
    // per move.
    let corner = null;
    const forgetCorner = () => {
        corner = null;
    };
    window.addEventListener('resize', forgetCorner);
    window.addEventListener('scroll', forgetCorner, { capture: true, passive: true });
    const toCanvas = (clientX, clientY) => {
        corner ??= gamen.getBoundingClientRect();
        return { x: Math.floor((clientX - corner.left) / board.scale), y: Math.floor((clientY - corner.top) / board.scale) };
    };
    const calling = (fn, move = false) => (...args) => {
        fn(...args);
        afterEvent(move);
    };
    // The buttons and fingers held on the canvas: the printed page waits for their release.
    const held = new Set();
    const holding = (fn, key, down) => (code, ...args) => {
        if (down)
            held.add(key(code));
        else
            held.delete(key(code));
        fn(code, ...args);
        printed.setHeld(held.size > 0);
    };
    // Each button of the mouse or the pen goes up as it went down.
    const button = (code) => `button${code}`, finger = (id) => `finger${id}`;
    listenPointer(gamen, toCanvas, {
        mouseDown: holding(calling(core.mouseDown), button, true),
        mouseMove: calling(core.mouseMove, true),
        mouseUp: holding(calling(core.mouseUp), button, false),
        fingerDown: holding(calling(core.fingerDown), finger, true),
        fingerMove: calling(core.fingerMove, true),
        fingerUp: holding(calling(core.fingerUp), finger, false),
    });
    return { laidOut: forgetCorner };
}
