// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// When what the board changed is shown: a control at once or at the next
// frame, and the canvas view's pixels handed to the browser once a frame.

import { alignValues } from './layout.js';

export function createFrames(core, board, view, mirror) {
    // What the moves of a drag changed is shown once a frame: a control
    // placed again per move would have the page laid out per move.
    const unshown = new Set();
    const showUnshown = () => {
        for (const name of unshown)
            mirror.show(name);
        unshown.clear();
        alignValues(board, core);
    };
    let framePending = false;
    let presented = false;
    return {
        showUnshown,
        // Records a control's state and shows it now, or at the next frame
        // where `atFrame`.
        take(state, atFrame) {
            const name = mirror.record(state);
            if (name === null)
                return;
            if (atFrame) {
                unshown.add(name);
            } else {
                unshown.delete(name);
                mirror.show(name);
            }
        },
        // The controls left for the frame and the canvas, at the next frame.
        present() {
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
        },
    };
}
