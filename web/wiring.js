// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the page meets the board: what the user does goes in as calls, in
// canvas pixels for the pointer; after each event the page takes what
// changed (controls, requests, announcements) and shows it. No rule of the
// board is decided here.

import { cutName } from './nameCut.js';
import { alignValues, moveControl, setText, setVisible } from './layout.js';
import { listenPointer } from './pointer.js';
import { askName, nameAsked, showEnded } from './dialogs.js';
import { PrintedPage, printPage } from './print.js';
import { runsAsApp } from './install.js';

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

export function connectBoard(core, board, view) {
    const json = (address) => JSON.parse(core.UTF8ToString(address));
    const start = json(core._board_start());
    const names = start.names;
    for (const id of start.toggles)
        board.controls.get(names[id]).toggle = true;
    // What each control showed when the board last said: a click the browser
    // turned over by itself is put back to it.
    const shown = new Map();
    const announcer = document.getElementById('announcement');
    let framePending = false;
    let ended = false;

    // Shows a control as the board said it is.
    const apply = (state) => {
        const [id, enabled, visible, value, text, left, top] = state;
        const name = names[id];
        const c = board.controls.get(name);
        const target = c.input ?? c.element;
        if ('disabled' in target)
            target.disabled = !enabled;
        if (c.input)
            c.input.checked = !!value;
        else if (c.entry.class === 'QPushButton') {
            c.element.style.fontWeight = value ? 'bold' : 'normal';
            // A tool's button says whether its mode is on.
            if (c.toggle)
                c.element.setAttribute('aria-pressed', value ? 'true' : 'false');
            // Where bold alone does not show it: forced colours mark it too.
            c.element.classList.toggle('on', !!value);
        }
        // A label that stays hidden takes its text and place once it is
        // shown: placed now, a value sized to its text would be measured,
        // and the page laid out, for nothing.
        if (text !== undefined && (visible || !c.element.hidden)) {
            setText(board, name, text);
            if (left !== c.entry.rect[0] || top !== c.entry.rect[1] || c.position)
                moveControl(board, name, left, top);
            if (c.entry.name === 'Label7')
                fitName(core, board, c);
        }
        if (c.element.hidden === !!visible)
            setVisible(board, name, !!visible);
    };

    // What the moves of a drag changed is shown once a frame: a control
    // placed again per move would have the page laid out per move.
    const unshown = new Map();
    const showUnshown = () => {
        for (const state of unshown.values())
            apply(state);
        unshown.clear();
        alignValues(board, core);
    };
    const take = (state, atFrame) => {
        const name = names[state[0]];
        if (!board.controls.has(name))
            return;
        shown.set(name, state);
        if (atFrame) {
            unshown.set(name, state);
        } else {
            unshown.delete(name);
            apply(state);
        }
    };

    let presented = false;
    const present = () => {
        if (framePending)
            return;
        framePending = true;
        requestAnimationFrame(() => {
            framePending = false;
            showUnshown();
            view.present();
            if (!presented) {
                presented = true;
                // When the first canvas pixels were handed to the browser.
                performance.mark('quintora-first-canvas');
            }
        });
    };

    const answer = async (request) => {
        switch (request.kind) {
        case 'askName': {
            // The dialog open already gives the one name.
            if (nameAsked())
                break;
            core._board_dialogOpens();
            const name = await askName(request.dialog);
            const bytes = core.lengthBytesUTF8(name) + 1;
            const at = core._malloc(bytes);
            core.stringToUTF8(name, at, bytes);
            core._board_nameGiven(at);
            core._free(at);
            afterEvent();
            break;
        }
        case 'print':
        case 'savePdf':
            // The browser's print dialog also saves the page as a PDF.
            printPage(printed);
            break;
        case 'end':
            ended = true;
            if (!runsAsApp())
                window.close();
            // An installed app's window may not close itself, and a tab the
            // page did not open stays: say so.
            setTimeout(() => showEnded(board.root), 100);
            break;
        }
    };

    // Shows what the last call changed and answers what the board asks; a
    // move's controls at the next frame, anything else's at once.
    const afterEvent = (move = false) => {
        if (ended)
            return;
        if (!move)
            showUnshown();
        // The controls as numbers in the core's memory, read after the call.
        const at = core._board_takeChanges() >> 3, numbers = core.HEAPF64;
        const count = numbers[at];
        for (let i = 0, o = at + 2; i < count; ++i, o += 8) {
            const state = [numbers[o], numbers[o + 1], numbers[o + 2], numbers[o + 3]];
            if (numbers[o + 4]) {
                const text = numbers[o + 5] ? core.UTF8ToString(numbers[o + 5]) : shown.get(names[state[0]])?.[4];
                state.push(text, numbers[o + 6], numbers[o + 7]);
            }
            take(state, move);
        }
        alignValues(board, core);
        const news = numbers[at + 1] ? json(core._board_takeNews()) : { requests: [], announcements: [] };
        for (const text of news.announcements) {
            // The same words again are still news to a screen reader.
            announcer.textContent = '';
            announcer.textContent = text;
        }
        present();
        printed.changed(count > 0);
        for (const request of news.requests)
            answer(request);
    };

    for (const state of start.controls)
        take(state, false);
    alignValues(board, core);
    const printed = new PrintedPage(core, board, (name) => shown.get(name), () => view.present());
    document.title = start.caption;

    names.forEach((name, id) => {
        const c = board.controls.get(name);
        if (!c || !['QPushButton', 'QCheckBox', 'QRadioButton'].includes(c.entry.class))
            return;
        const target = c.input ?? c.element;
        target.addEventListener('click', () => {
            core._board_click(id);
            afterEvent();
            // A mark or a dot the browser turned over where the board did not.
            apply(shown.get(name));
            alignValues(board, core);
        });
        if (c.input) {
            // Enter does what Space and a click do, as on the desktop.
            target.addEventListener('keydown', (e) => {
                if (e.key === 'Enter' && !e.repeat) {
                    e.preventDefault();
                    target.click();
                }
            });
        }
    });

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
        mouseDown: holding(calling(core._board_mouseDown), button, true),
        mouseMove: calling(core._board_mouseMove, true),
        mouseUp: holding(calling(core._board_mouseUp), button, false),
        fingerDown: holding(calling(core._board_fingerDown), finger, true),
        fingerMove: calling(core._board_fingerMove, true),
        fingerUp: holding(calling(core._board_fingerUp), finger, false),
    });

    gamen.addEventListener('focus', calling(core._board_gotFocus));
    gamen.addEventListener('blur', calling(core._board_lostFocus));
    gamen.addEventListener('keydown', (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey)
            return;
        const code = keyCodeOf(start.keyCodes, e);
        if (!code)
            return;
        // Escape in full screen is the browser's own: it leaves full screen.
        e.preventDefault();
        core._board_keyDown(code, shiftOf(e), e.repeat ? 1 : 0);
        afterEvent();
    });
    // A held arrow's moves are announced once, at its release.
    gamen.addEventListener('keyup', (e) => {
        const code = keyCodeOf(start.keyCodes, e);
        if (!code)
            return;
        core._board_keyUp(code, shiftOf(e));
        afterEvent();
    });
    // Ctrl+P prints as 印刷 does, after the name; under the name dialog the
    // board takes neither key, as no other input.
    const printButton = names.indexOf('Command6');
    document.addEventListener('keydown', (e) => {
        const key = (e.ctrlKey || e.metaKey) && !e.altKey ? e.key.toLowerCase() : '';
        if (key === 's' || key === 'p') {
            e.preventDefault();
            if (ended || nameAsked())
                return;
            if (key === 's')
                core._board_saveAsPdf();
            else
                core._board_click(printButton);
            afterEvent();
        } else if (e.key === 'F11' && document.fullscreenEnabled) {
            e.preventDefault();
            if (document.fullscreenElement)
                document.exitFullscreen();
            else
                document.documentElement.requestFullscreen();
        }
    });
    // Leaving or reloading the page asks the browser's own question where
    // the board is not as it started; once it has ended, nothing is asked.
    window.addEventListener('beforeunload', (e) => {
        if (ended || !core._board_differsFromStart())
            return;
        e.preventDefault();
        e.returnValue = '';
    });
    afterEvent();
    // What a test may read of the board; nothing can be changed through it.
    globalThis.quintoraBoard = Object.freeze({
        imageHash: () => core.UTF8ToString(core._board_imageHash()),
        viewHash: (k, phase) => core.UTF8ToString(core._view_hash(k, phase)),
    });
    // The page calls it whenever it lays the board out again.
    return { laidOut: forgetCorner };
}

// The name on one line, measured as the screen shows it.
function fitName(core, board, c) {
    const element = c.element;
    element.textContent = cutName(core, element.textContent, (text) => {
        element.textContent = text;
        return element.getBoundingClientRect().width / board.scale;
    });
}
