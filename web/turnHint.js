// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A phone held upright shows the board at half size and cut at its right:
// where turning it would show the board whole, or more of it, a small bar at
// the top of the screen says so until it is turned.

import { designTable } from './designTable.js';
import { boardGeometry } from './layout.js';

const TurnText = '横向きにすると盤全体が表示されます';

// How much of the board a viewport of w x h CSS pixels shows, without
// scrolling, at the scale the core gives it there: 1 where it fits.
function shownPart(core, w, h) {
    const { s } = boardGeometry(core, w, h);
    return Math.min(1, w / (designTable.width * s)) * Math.min(1, h / (designTable.height * s));
}

// Upright, cut, and showing more of the board when turned.
function turningShowsMore(core, w, h) {
    return h > w && shownPart(core, w, h) < 1 && shownPart(core, h, w) > shownPart(core, w, h);
}

// Over the part of the page the screen shows: a phone's browser may lay the
// page out wider than its screen, where a bar as wide as the page would
// centre its text off the screen.
function placeOnScreen(bar) {
    const screen = window.visualViewport;
    if (!screen)
        return;
    bar.style.left = `${screen.offsetLeft}px`;
    bar.style.top = `${screen.offsetTop}px`;
    bar.style.width = `${screen.width}px`;
}

// The bar, in `parent`; its update() takes the viewport's size. It is made
// only where the pointer is a finger or a pen: a desktop's window is not
// turned, and its page stays as it was.
export function createTurnHint(parent, core) {
    const touch = matchMedia('(pointer: coarse)');
    let bar = null, size = [0, 0];
    const follow = () => {
        if (bar?.textContent)
            placeOnScreen(bar);
    };
    window.visualViewport?.addEventListener('resize', follow);
    window.visualViewport?.addEventListener('scroll', follow);
    const update = (w = size[0], h = size[1]) => {
        size = [w, h];
        if (!bar && touch.matches) {
            bar = document.createElement('div');
            bar.className = 'turn-hint';
            // Polite: said once it has something to say, not over what is being said.
            bar.setAttribute('role', 'status');
            parent.append(bar);
        }
        const text = touch.matches && turningShowsMore(core, w, h) ? TurnText : '';
        if (bar && bar.textContent !== text)
            bar.textContent = text;
        follow();
    };
    touch.addEventListener('change', () => update());
    return { update };
}
