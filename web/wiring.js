// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the page meets the board: what the user does goes in as calls, in
// canvas pixels for the pointer; after each event the page takes what
// changed (controls, requests, announcements) and shows it. No rule of the
// board is decided here.

import { alignValues } from './layout.js';
import { PrintedPage } from './print.js';
import { createStateMirror } from './stateMirror.js';
import { createFrames } from './frames.js';
import { createRequests } from './requests.js';
import { listenClicks } from './clicks.js';
import { listenCanvasPointer } from './canvasPointer.js';
import { listenKeys } from './keys.js';

export function connectBoard(core, board, view) {
    const start = core.start();
    const mirror = createStateMirror(core, board, start);
    const frames = createFrames(core, board, view, mirror);
    const announcer = document.getElementById('announcement');

    for (const state of start.frame.controls)
        frames.take(state, false);
    alignValues(board, core);
    const printed = new PrintedPage(core, board, mirror.stateOf, () => view.present());
    document.title = start.caption;

    // The start's requests and announcements are the first event's.
    let startNews = start.frame;
    // Shows what the last call changed and answers what the board asks; a
    // move's controls at the next frame, anything else's at once.
    const afterEvent = (move = false) => {
        if (requests.ended())
            return;
        if (!move)
            frames.showUnshown();
        const frame = core.takeFrame();
        for (const state of frame.controls)
            frames.take(state, move);
        alignValues(board, core);
        const asked = frame.requests, announcements = frame.announcements;
        if (startNews) {
            asked.unshift(...startNews.requests);
            announcements.unshift(...startNews.announcements);
            startNews = null;
        }
        for (const text of announcements) {
            // The same words again are still news to a screen reader.
            announcer.textContent = '';
            announcer.textContent = text;
        }
        // Only what waits is presented: a move that changed nothing asks for no frame.
        if (frame.canvasWaiting || frame.controls.length)
            frames.present();
        printed.changed(frame.controls.length > 0);
        for (const request of asked)
            requests.answer(request);
    };
    const requests = createRequests(core, board, printed, afterEvent);

    listenClicks(core, board, mirror, afterEvent);
    const pointer = listenCanvasPointer(core, board, printed, afterEvent);
    listenKeys(core, board, start, afterEvent, requests.ended);
    requests.listenLeaving();
    afterEvent();
    // What a test may read of the board; nothing can be changed through it.
    globalThis.quintoraBoard = Object.freeze({
        imageHash: () => core.imageHash(),
        viewHash: (k, phase) => core.viewHash(k, phase),
        // Each label's whole text as the page's record holds it.
        labelTexts: () => Object.fromEntries(mirror.names.filter((name) => mirror.stateOf(name)?.isLabel)
            .map((name) => [name, mirror.stateOf(name).text])),
        // What the printed canvas is made of, as the core gives it.
        printedCanvas: () => ({ ...core.pageBlocks(), ...core.pageOverlay() }),
    });
    // The page calls it whenever it lays the board out again.
    return { laidOut: pointer.laidOut };
}
