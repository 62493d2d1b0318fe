// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard into the board: the canvas's focus and keys, and the page's
// own keys for print, PDF and full screen.

import { nameAsked } from './dialogs.js';

// The board's code of the key of a keyboard event, from the board's own
// table (`codes`); 0 for a key the canvas does not take.
function keyCodeOf(codes, e) {
    if (/^(Escape|Arrow(Left|Up|Right|Down))$/.test(e.key))
        return codes[e.key];
    const k = e.key.length === 1 ? e.key.toUpperCase() : '';
    if (k >= 'A' && k <= 'E')
        return codes.A + (k.charCodeAt(0) - 'A'.charCodeAt(0));
    if (k >= '1' && k <= '5')
        return codes.Digit1 + (k.charCodeAt(0) - '1'.charCodeAt(0));
    return 0;
}

const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);

// `start` is the board's start (its key codes and the controls' names);
// `afterEvent()` shows what a call into the board changed, and `ended()`
// whether the board has ended.
export function listenKeys(core, board, start, afterEvent, ended) {
    const gamen = board.gamen.element;
    gamen.addEventListener('focus', () => {
        core.gotFocus();
        afterEvent();
    });
    gamen.addEventListener('blur', () => {
        core.lostFocus();
        afterEvent();
    });
    gamen.addEventListener('keydown', (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey)
            return;
        const code = keyCodeOf(start.keyCodes, e);
        if (!code)
            return;
        // Escape in full screen is the browser's own: it leaves full screen.
        e.preventDefault();
        core.keyDown(code, shiftOf(e), e.repeat ? 1 : 0);
        afterEvent();
    });
    // A held arrow's moves are announced once, at its release.
    gamen.addEventListener('keyup', (e) => {
        const code = keyCodeOf(start.keyCodes, e);
        if (!code)
            return;
        core.keyUp(code, shiftOf(e));
        afterEvent();
    });
    // Ctrl+P prints as 印刷 does, after the name; under the name dialog the
    // board takes neither key, as no other input.
    const printButton = start.names.indexOf('Command6');
    document.addEventListener('keydown', (e) => {
        const key = (e.ctrlKey || e.metaKey) && !e.altKey ? e.key.toLowerCase() : '';
        if (key === 's' || key === 'p') {
            e.preventDefault();
            if (ended() || nameAsked())
                return;
            if (key === 's')
                core.saveAsPdf();
            else
                core.click(printButton);
            afterEvent();
        } else if (e.key === 'F11' && document.fullscreenEnabled) {
            e.preventDefault();
            if (document.fullscreenElement)
                document.exitFullscreen();
            else
                document.documentElement.requestFullscreen();
        }
    });
}
