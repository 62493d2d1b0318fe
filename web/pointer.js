// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Pointer events of the canvas, as canvas pixels: the mouse and the pen as
// the mouse (with their button), each finger by its id. Every move reaches
// the handlers in order, those the browser coalesced into one event too.
//
// The board hears each button go down and up as the desktop's toolkit gives
// it: a button pressed or let go while another is held, which the browser
// reports as a move, is a press or a release; one at a place the board has
// not heard of comes after a move there. Every press the board heard ends in
// a release it hears, also where the browser never sends one: the capture
// lost, the tab hidden, the window left, or a move with no button held.

// 1 left, 2 right, 4 middle, as the desktop's handlers take them; the
// others 0. By the event's `button`, with its bit in `buttons`.
const ButtonCodes = [1, 4, 2];
const ButtonBits = [1, 4, 2, 8, 16];

const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);

export function listenPointer(element, toCanvas, handlers) {
    // A held finger or a right press opens no menu, and a press on the canvas
    // leaves the keyboard focus where it was.
    element.addEventListener('contextmenu', (e) => e.preventDefault());
    element.addEventListener('mousedown', (e) => e.preventDefault());
    element.addEventListener('selectstart', (e) => e.preventDefault());

    // The mouse's buttons the board heard go down (as bits of `buttons`), and
    // where it last heard of the mouse; each finger down, where it last was.
    const mouse = { bits: 0, x: NaN, y: NaN };
    const fingers = new Map();

    // The left, right and middle bits of `buttons` are the board's codes.
    const mouseMove = (buttons, e, p) => {
        handlers.mouseMove(buttons & 7, shiftOf(e), p.x, p.y);
        mouse.x = p.x;
        mouse.y = p.y;
    };
    const mouseButton = (e, button, down) => {
        const bit = ButtonBits[button], code = ButtonCodes[button] ?? 0;
        if (bit === undefined || !!(mouse.bits & bit) === down)
            return;
        const p = toCanvas(e.clientX, e.clientY);
        if (p.x !== mouse.x || p.y !== mouse.y)
            mouseMove(mouse.bits, e, p);
        mouse.bits ^= bit;
        (down ? handlers.mouseDown : handlers.mouseUp)(code, shiftOf(e), p.x, p.y);
    };
    // Each button the board heard go down that is not among those kept goes
    // up where it last heard of the mouse: its release was not seen.
    const letGo = (kept) => {
        for (const [button, bit] of ButtonBits.entries()) {
            if (mouse.bits & bit & ~kept) {
                mouse.bits &= ~bit;
                handlers.mouseUp(ButtonCodes[button] ?? 0, 0, mouse.x, mouse.y);
            }
        }
    };
    const endMouse = () => letGo(0);
    // A button pressed or let go: first those let go unseen (this one too,
    // when it is pressed again), then this one.
    const buttonChange = (e, down) => {
        const own = ButtonBits[e.button] ?? 0;
        letGo(down ? e.buttons & ~own : e.buttons | own);
        mouseButton(e, e.button, down);
    };
    const endFinger = (id) => {
        const at = fingers.get(id);
        if (!at)
            return;
        fingers.delete(id);
        handlers.fingerUp(id, 0, at.x, at.y);
    };
    const endAll = () => {
        endMouse();
        for (const id of [...fingers.keys()])
            endFinger(id);
    };

    element.addEventListener('pointerdown', (e) => {
        // A pointer the browser no longer knows cannot be captured; its events still count.
        try {
            element.setPointerCapture(e.pointerId);
        } catch {
        }
        if (e.pointerType === 'touch') {
            const p = toCanvas(e.clientX, e.clientY);
            endFinger(e.pointerId);
            fingers.set(e.pointerId, p);
            handlers.fingerDown(e.pointerId, shiftOf(e), p.x, p.y);
        } else {
            buttonChange(e, true);
        }
    });
    element.addEventListener('pointermove', (e) => {
        if (e.pointerType === 'touch') {
            if (!fingers.has(e.pointerId))
                return;
            const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
            for (const m of moves.length ? moves : [e]) {
                const p = toCanvas(m.clientX, m.clientY);
                fingers.set(e.pointerId, p);
                handlers.fingerMove(e.pointerId, shiftOf(e), p.x, p.y);
            }
            return;
        }
        // WebKit gives a plain move after such a change its button too:
        // only a button whose state differs from what the board heard changes.
        const bit = ButtonBits[e.button];
        if (bit !== undefined && !!(e.buttons & bit) !== !!(mouse.bits & bit)) {
            buttonChange(e, !!(e.buttons & bit));
            return;
        }
        // A button the board holds is up: the press ends here.
        if (mouse.bits & ~e.buttons) {
            const p = toCanvas(e.clientX, e.clientY);
            mouse.x = p.x;
            mouse.y = p.y;
            letGo(e.buttons);
        }
        const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        for (const m of moves.length ? moves : [e])
            mouseMove(e.buttons, e, toCanvas(m.clientX, m.clientY));
    });
    element.addEventListener('pointerup', (e) => {
        if (e.pointerType === 'touch') {
            const p = toCanvas(e.clientX, e.clientY);
            if (fingers.delete(e.pointerId))
                handlers.fingerUp(e.pointerId, shiftOf(e), p.x, p.y);
        } else {
            buttonChange(e, false);
        }
    });
    // Where the browser takes a pointer away, it ends where the board last
    // heard of it: a cancelled pointer's place is not to be relied on.
    element.addEventListener('pointercancel', (e) => {
        if (e.pointerType === 'touch')
            endFinger(e.pointerId);
        else
            endMouse();
    });
    element.addEventListener('lostpointercapture', (e) => {
        if (e.pointerType === 'touch')
            endFinger(e.pointerId);
        else
            endMouse();
    });
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden')
            endAll();
    });
    window.addEventListener('blur', (e) => {
        if (e.target === window)
            endAll();
    });
}
