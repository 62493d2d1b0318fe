// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse and a finger on the page's canvas at once: each keeps its own
// vertex, and the board ends as the same drags made by the mouse alone.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { enableTouch, mouseEvent, openPage, startBrowser, touch } from './lib/browser.mjs';
import { boardUrl, canvasPoint, layoutFor, noBoard, ready, replay } from './lib/board.mjs';

let browser;
before(async () => {
    if (noBoard) return;
    browser = await startBrowser();
});
after(async () => {
    await browser?.close();
});

describe('the mouse beside a finger', () => {
    const C = [600, 200], D = [100, 250];
    const plus = ([x, y], dx, dy) => [x + dx, y + dy];
    const cases = [
        { name: 'the mouse drags D while a finger drags C', pressed: true },
        { name: 'the mouse passes over the canvas while a finger drags C', pressed: false },
    ];
    for (const { name, pressed } of cases) {
        test(name, ready, async () => {
            const c1 = plus(C, 20, 30), c2 = plus(C, 25, 40), d1 = plus(D, 4, 0), d2 = plus(D, 10, 5);
            const alone = [`down 1 ${C.join(' ')}`, `move 1 ${c2.join(' ')}`, `up 1 ${c2.join(' ')}`];
            if (pressed) alone.push(`down 1 ${D.join(' ')}`, `move 1 ${d2.join(' ')}`, `up 1 ${d2.join(' ')}`);
            const want = replay(alone).at(-1);

            const layout = layoutFor(917, 687);
            const at = (p) => canvasPoint(layout, ...p);
            const page = await openPage(browser, boardUrl, { width: 917, height: 687, touch: true });
            await enableTouch(page);
            await page.waitForFunction(() => globalThis.quintoraBoard);
            const finger = (p) => [{ id: 0, x: at(p)[0], y: at(p)[1] }];
            const mouse = async (type, p) => mouseEvent(page, type, at(p), { button: pressed ? 'left' : 'none' });
            await touch(page, 'touchStart', finger(C));
            await mouseEvent(page, 'mouseMoved', at(D), { button: 'none' });
            if (pressed) await mouse('mousePressed', D);
            await mouse('mouseMoved', d1);
            await touch(page, 'touchMove', finger(c1));
            await touch(page, 'touchMove', finger(c2));
            await mouse('mouseMoved', d2);
            if (pressed) await mouse('mouseReleased', d2);
            await touch(page, 'touchEnd', []);
            await page.waitForFunction((hash) => globalThis.quintoraBoard.imageHash() === hash, { timeout: 5000 }, want)
                .catch(() => assert.fail('the canvas differs from the same drags made by the mouse alone'));
            await page.close();
        });
    }
});
