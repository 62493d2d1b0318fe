// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for what a page shows, in any engine: through a tab's evaluate
// and screenshot alone, which every engine's tab (and a puppeteer page) has.
import assert from 'node:assert/strict';

// Resolves after the page's next frame is drawn, or soon where a page in a
// browser with no window gets no frames.
export function nextFrame(tab) {
    return tab.evaluate(() => new Promise((resolve) => {
        const timer = setTimeout(resolve, 100);
        requestAnimationFrame(() => requestAnimationFrame(() => {
            clearTimeout(timer);
            resolve();
        }));
    }));
}

// Runs fn in the page each frame until it gives a truthy value, and gives
// that; fails once the time is up. A page being loaded again meanwhile is
// waited for too.
export async function waitInPage(tab, fn, args = [], { timeout = 5000, what = 'what was waited for' } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
        let got, error;
        try {
            got = await tab.evaluate(fn, ...args);
            if (got) return got;
            await nextFrame(tab);
        } catch (e) {
            error = e;
        }
        if (Date.now() > end) assert.fail(`the page never showed ${what}${error ? `: ${error.message}` : ''}`);
    }
}

// Screenshots, one each frame, until one satisfies the condition.
export async function waitForScreenshot(tab, condition, { timeout = 20_000, what = 'what was waited for' } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
        const image = await tab.screenshot();
        if (condition(image)) return image;
        if (Date.now() > end) {
            const error = new Error(`the page never showed ${what}`);
            error.image = image;
            throw error;
        }
        await nextFrame(tab);
    }
}

// Waits until the page's core holds the image of this hash, the native
// core's unless said otherwise.
export async function expectImage(tab, hash, what, whose = 'the native core\'s') {
    const read = () => tab.evaluate(() => globalThis.quintoraBoard?.imageHash() ?? null);
    const end = Date.now() + 5000;
    let got;
    while ((got = await read()) !== hash && Date.now() < end) await nextFrame(tab);
    assert.equal(got, hash, `${what}: the page's image is ${got}, ${whose} ${hash}`);
}

// A press, moves and a release through a tab's real mouse input.
export async function mouseDrag(tab, points, { button = 'left' } = {}) {
    await tab.mouse('move', points[0]);
    await tab.mouse('down', points[0], { button });
    for (const point of points.slice(1)) await tab.mouse('move', point, { button });
    await tab.mouse('up', points.at(-1), { button });
}

export function mouseClick(tab, point, options) {
    return mouseDrag(tab, [point], options);
}
