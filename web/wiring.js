// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the page meets the core: input goes in as calls in canvas pixels,
// and after each event the page takes what changed. Until the window object
// is a core of its own, the core here is the interim board
// (InterimBoard.cpp): the star, its sectors and a vertex drag, with the
// first finger as the mouse. This module is the one to complete then.

import { designTable } from './designTable.js';
import { moveControl, setVisible } from './layout.js';
import { listenPointer } from './pointer.js';

const letters = designTable.controls.filter((c) => c.array === 'Label2');

// What the window's load leaves shown, until the window object says so itself.
function showLoadedControls(board) {
    for (const c of designTable.controls) {
        if (['Label3', 'Label5', 'Label6'].includes(c.array))
            setVisible(board, c.name, false);
        if (c.array === 'Option1' || c.array === 'Option2')
            board.controls.get(c.name).input.disabled = true;
    }
    board.controls.get('Option2_3').input.checked = true;
}

export function connectBoard(core, board, view) {
    core._board_start();
    showLoadedControls(board);

    let framePending = false;
    const showChanges = () => {
        for (const letter of letters)
            moveControl(board, letter.name, core._board_letterX(letter.index), core._board_letterY(letter.index));
        if (framePending)
            return;
        framePending = true;
        requestAnimationFrame(() => {
            framePending = false;
            view.present();
        });
    };

    const gamen = board.gamen.element;
    const toCanvas = (clientX, clientY) => {
        const r = gamen.getBoundingClientRect();
        return { x: Math.floor((clientX - r.left) / board.scale), y: Math.floor((clientY - r.top) / board.scale) };
    };
    let finger = null;
    listenPointer(gamen, toCanvas, {
        mouseDown(button, shift, x, y) {
            core._board_mouseDown(button, shift, x, y);
            showChanges();
        },
        mouseMove(buttons, shift, x, y) {
            core._board_mouseMove(buttons, shift, x, y);
            showChanges();
        },
        mouseUp(button, shift, x, y) {
            core._board_mouseUp(button, shift, x, y);
            showChanges();
        },
        fingerDown(id, shift, x, y) {
            if (finger !== null)
                return;
            finger = id;
            this.mouseDown(1, shift, x, y);
        },
        fingerMove(id, shift, x, y) {
            if (id === finger)
                this.mouseMove(1, shift, x, y);
        },
        fingerUp(id, shift, x, y) {
            if (id !== finger)
                return;
            finger = null;
            this.mouseUp(1, shift, x, y);
        },
        touchCancel(id) {
            if (id === finger)
                finger = null;
        },
    });
    showChanges();
}
