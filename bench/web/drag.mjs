// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The drag both benchmark scripts send: the mouse through the protocol, and
// moves of about one canvas pixel each, to and fro along a diagonal from
// where vertex A stands, at a steady rate. A browser with no DevTools
// protocol gets the same events through the driver's mouse.

// A mouse event through the protocol, the left button held when `pressed`.
export function protocolMouse(session) {
    return (type, x, y, pressed) => session.send('Input.dispatchMouseEvent', {
        type, x, y, button: type === 'mouseMoved' && !pressed ? 'none' : 'left', buttons: pressed ? 1 : 0, clickCount: type === 'mouseMoved' ? 0 : 1,
    });
}

// The same mouse through the driver's own input actions (WebDriver BiDi's,
// in Firefox), which take whole CSS pixels and press where the mouse is.
export function driverMouse(tab) {
    return async (type, x, y) => {
        await tab.mouse.move(x, y);
        if (type === 'mousePressed') await tab.mouse.down();
        if (type === 'mouseReleased') await tab.mouse.up();
    };
}

// How far along the diagonal move i stands, in CSS pixels.
export const offsetOf = (i, scale) => {
    const t = i % 400;
    return (t < 200 ? t : 400 - t) * scale;
};

// Sends `moves` moves with the button held from (x0, y0), `rate` a second,
// each due at its own time; returns the seconds they took once all arrived.
export async function sendMoves(mouse, [x0, y0], scale, moves, rate) {
    const sent = [];
    const start = performance.now();
    for (let i = 1; i <= moves; i++) {
        const due = start + (i * 1000) / rate;
        while (performance.now() < due) {
            await new Promise((resolve) => (due - performance.now() > 1.5 ? setTimeout(resolve, due - performance.now() - 1) : setImmediate(resolve)));
        }
        const d = offsetOf(i, scale);
        sent.push(mouse('mouseMoved', x0 + d, y0 + d / 2, true));
    }
    await Promise.all(sent);
    return (performance.now() - start) / 1000;
}
