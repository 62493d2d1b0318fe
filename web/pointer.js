// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pointer events of the canvas, as canvas pixels: the mouse and the pen as
// the mouse (with their button), each finger by its id. Every move reaches
// the handlers in order, those the browser coalesced into one event too.

// 1 left, 2 right, 4 middle, as the desktop's handlers take them.
const ButtonCodes = [1, 4, 2];

const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);

export function listenPointer(element, toCanvas, handlers) {
    // A held finger or a right press opens no menu, and a press on the canvas
    // leaves the keyboard focus where it was.
    element.addEventListener('contextmenu', (e) => e.preventDefault());
    element.addEventListener('mousedown', (e) => e.preventDefault());
    element.addEventListener('selectstart', (e) => e.preventDefault());

    const call = (kind, e, code) => {
        const p = toCanvas(e.clientX, e.clientY);
        if (e.pointerType === 'touch')
            handlers[`finger${kind}`](e.pointerId, shiftOf(e), p.x, p.y);
        else
            handlers[`mouse${kind}`](code, shiftOf(e), p.x, p.y);
    };

    element.addEventListener('pointerdown', (e) => {
        // A pointer the browser no longer knows cannot be captured; its events still count.
        try {
            element.setPointerCapture(e.pointerId);
        } catch {
        }
        call('Down', e, ButtonCodes[e.button] ?? 0);
    });
    element.addEventListener('pointermove', (e) => {
        const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        for (const m of moves.length ? moves : [e])
            call('Move', m, (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0) | (e.buttons & 4 ? 4 : 0));
    });
    element.addEventListener('pointerup', (e) => call('Up', e, ButtonCodes[e.button] ?? 0));
    element.addEventListener('pointercancel', (e) => {
        if (e.pointerType === 'touch')
            handlers.touchCancel(e.pointerId);
        else
            call('Up', e, 1);
    });
}
