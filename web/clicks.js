// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's clicks on the buttons, check boxes and option buttons, into
// the board; the board, not the browser, says what each then shows.

import { alignValues } from './layout.js';

const Clickable = ['QPushButton', 'QCheckBox', 'QRadioButton'];

// `afterEvent()` shows what a call into the board changed.
export function listenClicks(core, board, mirror, afterEvent) {
    mirror.names.forEach((name, id) => {
        const c = board.controls.get(name);
        if (!c || !Clickable.includes(c.entry.class))
            return;
        const target = c.input ?? c.element;
        target.addEventListener('click', () => {
            core.click(id);
            afterEvent();
            // A mark or a dot the browser turned over where the board did not.
            mirror.show(name);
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
}
