// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted lesson played on the page in Chromium and on the desktop's
// real window under X at once: after every step both show the same canvas,
// overlay and scaling included, but for the letters' glyphs.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { mouseEvent, openPage, startBrowser, waitForScreenshot } from './lib/browser.mjs';
import {
    boardFile, boardUrl, canvasBox, canvasDesign, canvasPoint, compareRegions, designCentre, keep, layoutFor, lessonSteps,
    mouseButtons, noBoard, sectorProbe,
} from './lib/board.mjs';
import { noDesktop, startDesktop } from './lib/desktop.mjs';
import { pixel } from './lib/png.mjs';

const skip = noBoard || noDesktop() || false;
const probe = sectorProbe();
const yellow = [255, 255, 0];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

let browser;
before(async () => {
    if (skip) return;
    if (!existsSync(boardFile)) throw new Error(`no page at ${boardFile}: scripts/build-web makes it`);
    browser = await startBrowser();
});
after(async () => browser?.close());

// The viewport in CSS pixels; the desktop's screen is as large in device
// pixels, or, for a window at the size it opens at, has room around it.
const screens = [
    { name: '917 × 687', width: 917, height: 687, ratio: 1, screen: [1024, 768] },
    { name: '1920 × 1080 full screen', width: 1920, height: 1080, ratio: 1, screen: [1920, 1080], fullscreen: true },
    { name: '917 × 687 at a device pixel ratio of 2', width: 917, height: 687, ratio: 2, screen: [2048, 1536] },
];

// The letters' boxes on the page, widened by the room their ink may take
// beyond them, in device pixels from the canvas's corner.
async function letterMasks(page, [left, top], ratio) {
    const boxes = await page.evaluate(() => [...document.querySelectorAll('.label')]
        .filter((e) => !e.hidden && /^[ＡＢＣＤＥD]$/.test(e.textContent))
        .map((e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }));
    return boxes.map(([l, t, r, b]) => {
        const room = Math.ceil((b - t) * ratio / 8) + 2;
        return {
            x0: Math.floor(l * ratio) - left - room, y0: Math.floor(t * ratio) - top - room,
            x1: Math.ceil(r * ratio) - left + room, y1: Math.ceil(b * ratio) - top + room,
        };
    });
}

describe('the page beside the desktop window', { skip }, () => {
    for (const { name, width, height, ratio, screen, fullscreen } of screens) {
        test(`the scripted lesson shows the same canvas after every step at ${name}`, async () => {
            const layout = layoutFor(width, height);
            const desktop = await startDesktop({ width: screen[0], height: screen[1], ratio, fullscreen });
            const page = await openPage(browser, boardUrl, { width, height, ratio });
            try {
                const { window } = desktop;
                assert.deepEqual([window.width, window.height], [width * ratio, height * ratio], 'the desktop window\'s size');
                const [ax, ay] = canvasPoint(layout, probe.x, probe.y).map((v) => Math.floor(v * ratio));
                await waitForScreenshot(page, (image) => same(pixel(image, ax, ay), yellow), { what: 'the sector at A' });
                const box = await canvasBox(page);
                const pageCorner = [Math.round(box.x * ratio), Math.round(box.y * ratio)];
                // The canvas's corner in the desktop window's own pixels.
                const deskCanvas = [Math.round((layout.left + canvasDesign.x * layout.scale) * ratio),
                    Math.round((layout.top + canvasDesign.y * layout.scale) * ratio)];
                const size = [Math.round(box.width * ratio), Math.round(box.height * ratio)];
                // Both get the same device pixel, the one X can give.
                const device = (point) => point.map((v) => Math.floor(v * ratio));
                const onScreen = (point) => device(point).map((v, k) => v + [window.x, window.y][k]);
                const onPage = (point) => device(point).map((v) => v / ratio);
                const differences = [];
                for (const [i, step] of lessonSteps().entries()) {
                    const [what, ...args] = step.trim().split(/\s+/);
                    if (what === 'click') {
                        const centre = onPage(designCentre(args[0], layout));
                        await desktop.click(onScreen(centre));
                        await mouseEvent(page, 'mousePressed', centre);
                        await mouseEvent(page, 'mouseReleased', centre);
                    } else {
                        const point = onPage(canvasPoint(layout, +args[1], +args[2]));
                        await desktop.mouse(what, onScreen(point), +args[0]);
                        const button = mouseButtons[args[0]];
                        if (what === 'down') await mouseEvent(page, 'mousePressed', point, { button });
                        else if (what === 'move') await mouseEvent(page, 'mouseMoved', point, { button });
                        else await mouseEvent(page, 'mouseReleased', point, { button });
                    }
                    const shown = await desktop.settled();
                    const masks = await letterMasks(page, pageCorner, ratio);
                    let result, last;
                    try {
                        await waitForScreenshot(page, (image) => {
                            result = compareRegions(image, pageCorner, shown, deskCanvas, size, masks);
                            last = image;
                            return result.count === 0;
                        }, { timeout: 3000 });
                    } catch {
                        const tag = `lesson-${width}x${height}@${ratio}-step${i + 1}`;
                        keep(`${tag}-page`, last);
                        keep(`${tag}-desktop`, shown);
                        differences.push(`step ${i + 1} (${step}): ${result.count} pixels differ, e.g. `
                            + result.differing.map(({ x, y, got, want }) => `(${x}, ${y}) page ${got} desktop ${want}`).join('; '));
                    }
                }
                assert.deepEqual(differences, [], `the canvas regions (${size.join(' × ')} device pixels) differ`);
            } finally {
                await page.close();
                await desktop.close();
            }
        });
    }
});
