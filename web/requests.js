// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// What the board asks of the page: a name, a print or a PDF, its end; and
// the browser's own question on leaving a board that is not as it started.

import { askName, nameAsked, showEnded } from './dialogs.js';
import { printPage } from './print.js';
import { runsAsApp } from './install.js';

// `afterEvent()` shows what a call into the board changed.
export function createRequests(core, board, printed, afterEvent) {
    let ended = false;

    // Leaving or reloading the page asks the browser's own question where
    // the board is not as it started; once it has ended, nothing is asked.
    const listenLeaving = () => {
        window.addEventListener('beforeunload', (e) => {
            if (ended || !core.differsFromStart())
                return;
            e.preventDefault();
            e.returnValue = '';
        });
    };

    const answer = async (request) => {
        switch (request.kind) {
        case 'askName': {
            // The dialog open already gives the one name.
            if (nameAsked())
                break;
            core.dialogOpens();
            core.nameGiven(await askName(request));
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

    return { answer, listenLeaving, ended: () => ended };
}
