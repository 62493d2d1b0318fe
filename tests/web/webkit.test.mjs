// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's page in WebKitGTK, Safari's engine, through its WebDriver:
// that the engine module gives a page of the size and ratio asked for, real
// mouse and key input and screenshots in device pixels; and what only
// WebKit showed wrong.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { boardFile, boardUrl, canvasDesign, canvasPoint, designRect, layoutFor, noBoard, sectorProbe } from './lib/board.mjs';
import { start } from './lib/engine-webkit.mjs';
import { pixel } from './lib/png.mjs';
import { fileURLToPath, pathToFileURL } from 'node:url';

const inputPage = pathToFileURL(join(dirname(fileURLToPath(import.meta.url)), 'fixtures/input.html')).href;

const yellow = [255, 255, 0];
const white = [255, 255, 255];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const probe = sectorProbe();
const layout = layoutFor(917, 687);

// Screenshots until one satisfies the condition, or the last one it refused.
async function waitForScreenshot(tab, condition, { timeout = 20_000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
        const image = await tab.screenshot();
        if (condition(image) || Date.now() > end) return image;
        await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    }
}

// A canvas pixel's first device pixel at this whole ratio.
const device = (x, y, ratio) => [
    Math.round((layout.left + (canvasDesign.x + x) * layout.scale) * ratio),
    Math.round((layout.top + (canvasDesign.y + y) * layout.scale) * ratio),
];

const showsSector = (ratio) => (image) => same(pixel(image, ...device(probe.x, probe.y, ratio)), yellow);

describe('webkit', { skip: noBoard }, () => {
    const engines = new Map();
    before(async () => {
        if (!existsSync(boardFile)) throw new Error(`no page at ${boardFile}: scripts/build-web makes it`);
        for (const ratio of [1, 2]) engines.set(ratio, await start({ ratio }));
    });
    after(async () => {
        for (const engine of engines.values()) await engine.close();
    });

    // The board at 917 × 687, once its canvas shows the sector at A.
    async function openBoard(ratio = 1) {
        const tab = await engines.get(ratio).open(boardUrl, { ratio });
        const image = await waitForScreenshot(tab, showsSector(ratio));
        assert.ok(showsSector(ratio)(image), 'the canvas never showed the sector at A');
        return tab;
    }

    const imageHash = (tab) => tab.evaluate(() => globalThis.quintoraBoard.imageHash());

    // A phone's too, narrower than MiniBrowser's toolbar would let its window be.
    test('the page loads from file:// at the size asked for and draws its first canvas', async () => {
        for (const { width, height, ratio } of [{ width: 917, height: 687, ratio: 1 }, { width: 917, height: 687, ratio: 2 },
            { width: 390, height: 844, ratio: 2 }]) {
            const tab = width === 917 ? await openBoard(ratio) : await engines.get(ratio).open(boardUrl, { width, height, ratio });
            const viewport = await tab.evaluate(() => [innerWidth, innerHeight,
                document.documentElement.clientWidth, document.documentElement.clientHeight, devicePixelRatio, location.protocol]);
            assert.deepEqual(viewport, [width, height, width, height, ratio, 'file:'], `${width} × ${height} at ratio ${ratio}`);
            const image = await tab.screenshot();
            assert.deepEqual([image.width, image.height], [width * ratio, height * ratio], 'the screenshot is in device pixels');
            if (tab.consoleErrors) assert.deepEqual(tab.consoleErrors, []);
            await tab.close();
        }
    });

    test('the console\'s errors and uncaught exceptions are reported', async (t) => {
        const engine = engines.get(1);
        if (engine.cannot.consoleErrors) return t.skip(engine.cannot.consoleErrors);
        const tab = await engine.open('data:text/html,<script>console.log("fine"); console.error("wrong"); null.x;</script>');
        await tab.evaluate(() => setTimeout(() => { throw new Error('later'); }));
        for (const end = Date.now() + 5000; tab.consoleErrors.length < 3 && Date.now() < end;) await tab.evaluate(() => new Promise(requestAnimationFrame));
        assert.deepEqual(tab.consoleErrors, ['wrong', "TypeError: null is not an object (evaluating 'null.x')", 'Error: later']);
        await tab.close();
    });

    test('a mouse drag of A moves its sector', async () => {
        const tab = await openBoard();
        const first = await imageHash(tab);
        const from = canvasPoint(layout, 400, 100);
        await tab.mouse('move', from);
        await tab.mouse('down', from);
        for (let i = 1; i <= 10; i++) await tab.mouse('move', [from[0] + 3 * i, from[1] + 4 * i]);
        await tab.mouse('up', [from[0] + 30, from[1] + 40]);
        const moved = await waitForScreenshot(tab, (image) => !showsSector(1)(image));
        assert.ok(!showsSector(1)(moved), 'the sector at A stayed where it was');
        assert.notEqual(await imageHash(tab), first);
        // The sector at A now stands 30 px right and 40 px down.
        const there = device(probe.x + 30, probe.y + 40, 1);
        assert.deepEqual(pixel(moved, ...there).slice(0, 3), yellow);
        await tab.close();
    });

    // C is chosen by its letter on the focused canvas and moved by an arrow.
    test('the keys move a vertex', async () => {
        const tab = await openBoard();
        const first = await imageHash(tab);
        await tab.evaluate(() => document.getElementById('gamen').focus());
        await tab.key('c');
        for (let i = 0; i < 5; i++) await tab.key('ArrowRight');
        await tab.keyDown('Shift');
        await tab.key('ArrowDown');
        await tab.keyUp('Shift');
        assert.equal(await tab.evaluate(() => document.activeElement.id), 'gamen');
        assert.notEqual(await imageHash(tab), first, 'the keys changed nothing');
        await tab.close();
    });

    // A button pressed or released while another is held arrives as a move
    // with that button, as Pointer Events have it: the driver's own actions
    // lose such a release.
    test('the mouse: a drag move by move, a right click in the middle of it', async () => {
        const tab = await engines.get(1).open(inputPage);
        // The events as dispatched, not as coalesced.
        await tab.evaluate(() => {
            window.seen = [];
            for (const type of ['pointerdown', 'pointermove', 'pointerup']) {
                addEventListener(type, (e) => window.seen.push([type, e.clientX, e.clientY, e.button, e.buttons, e.pointerType]));
            }
        });
        await tab.mouse('move', [100, 200]);
        await tab.mouse('down', [100, 200]);
        await tab.mouse('move', [110, 205]);
        await tab.mouse('down', [110, 205], { button: 'right' });
        await tab.mouse('up', [110, 205], { button: 'right' });
        await tab.mouse('move', [120, 210]);
        await tab.mouse('up', [120, 210]);
        const log = await tab.evaluate(() => window.seen);
        // A plain move's button is -1 in the standard but 0 in WebKit after
        // a second button was used; it is not compared.
        assert.deepEqual(log.slice(log.findIndex(([type]) => type === 'pointerdown'))
            .map(([type, x, y, button, buttons, kind]) => [type, x, y, type === 'pointermove' && button !== 2 ? 'any' : button, buttons, kind]), [
            ['pointerdown', 100, 200, 0, 1, 'mouse'],
            ['pointermove', 110, 205, 'any', 1, 'mouse'],
            ['pointermove', 110, 205, 2, 3, 'mouse'],
            ['pointermove', 110, 205, 2, 1, 'mouse'],
            ['pointermove', 120, 210, 'any', 1, 'mouse'],
            ['pointerup', 120, 210, 0, 0, 'mouse'],
        ]);
        await tab.close();
    });

    test('typed text reaches the name field, a character outside the BMP too', async () => {
        const tab = await openBoard();
        const print = await tab.evaluate(() => {
            const r = [...document.querySelectorAll('button')].find((b) => b.textContent === '印刷').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];
        });
        await tab.mouse('down', print);
        await tab.mouse('up', print);
        const field = () => tab.evaluate(() => document.activeElement?.id === 'name-dialog-field' && document.activeElement.value);
        for (const end = Date.now() + 10_000; await field() === false && Date.now() < end;) await tab.evaluate(() => new Promise(requestAnimationFrame));
        await tab.type('𠮷田 花子');
        assert.equal(await field(), '𠮷田 花子');
        await tab.close();
    });

    // Every canvas pixel away from the sides and letters, drawn at the
    // screen's own resolution, is four device pixels of its colour at ratio 1.
    test('at ratio 2 the canvas pixels are exact 2 × 2 blocks', async () => {
        const tab1 = await openBoard(1);
        const reference = await tab1.screenshot();
        await tab1.close();
        const tab = await openBoard(2);
        const image = await tab.screenshot();
        await tab.close();
        const at = (x, y) => pixel(reference, ...device(x, y, 1));
        const nearOverlay = (x, y) => {
            for (let dy = -3; dy <= 3; dy++) for (let dx = -3; dx <= 3; dx++) {
                if (same(at(Math.min(805, Math.max(0, x + dx)), Math.min(629, Math.max(0, y + dy))), white)) return true;
            }
            return false;
        };
        const wrong = [];
        let checked = 0;
        for (let y = 0; y < canvasDesign.height; y++) {
            for (let x = 0; x < canvasDesign.width; x++) {
                if (nearOverlay(x, y)) continue;
                checked++;
                const [dx, dy] = device(x, y, 2);
                const want = at(x, y);
                const got = [pixel(image, dx, dy), pixel(image, dx + 1, dy), pixel(image, dx, dy + 1), pixel(image, dx + 1, dy + 1)];
                if (!got.every((p) => same(p, want))) wrong.push(`(${x}, ${y}) ${got.map((p) => p.slice(0, 3)).join(' ')}, not ${want.slice(0, 3)}`);
            }
        }
        assert.ok(checked > canvasDesign.width * canvasDesign.height / 2, `only ${checked} canvas pixels checked`);
        assert.equal(wrong.length, 0, `${wrong.length} canvas pixels are not 2 × 2 blocks: ${wrong.slice(0, 5).join('; ')}`);
    });

    // Where Ａ stood, once it has been dragged away, the screen shows the
    // canvas's own image: no edge of the letter is left on it.
    for (const ratio of [1, 2]) {
        test(`a moved letter leaves nothing behind: ratio ${ratio}`, async () => {
            const tab = await openBoard(ratio);
            const label = designRect('Label2_0');
            const margin = 8;
            const [x0, y0] = device(label.x - margin, label.y - margin, ratio);
            const [x1, y1] = device(label.x + label.width + margin, label.y + label.height + margin, ratio);
            const from = canvasPoint(layout, 400, 100);
            await tab.mouse('move', from);
            await tab.mouse('down', from);
            for (let i = 1; i <= 10; i++) await tab.mouse('move', [from[0] + 10 * i, from[1] + 15 * i]);
            await tab.mouse('up', [from[0] + 100, from[1] + 150]);
            // The canvas's image there, in device pixels, read back from the page.
            const canvasImage = () => tab.evaluate((x0, y0, w, h) => {
                const canvas = document.querySelector('#gamen canvas');
                const r = canvas.getBoundingClientRect();
                const left = Math.round(r.x * devicePixelRatio), top = Math.round(r.y * devicePixelRatio);
                return Array.from(canvas.getContext('2d').getImageData(x0 - left, y0 - top, w, h).data);
            }, x0, y0, x1 - x0, y1 - y0);
            let want = await canvasImage();
            const left = (image) => {
                const stray = [];
                for (let y = y0; y < y1; y++) {
                    for (let x = x0; x < x1; x++) {
                        const k = ((y - y0) * (x1 - x0) + (x - x0)) * 4;
                        if (!same(pixel(image, x, y), want.slice(k, k + 3))) stray.push(`(${x}, ${y}) ${pixel(image, x, y).slice(0, 3)}`);
                    }
                }
                return stray;
            };
            let stray;
            await waitForScreenshot(tab, (image) => {
                stray = left(image);
                return !stray.length;
            }, { timeout: 5000 });
            if (stray.length) {
                // The canvas may have changed between the two reads.
                want = await canvasImage();
                stray = left(await tab.screenshot());
            }
            assert.equal(stray.length, 0, `${stray.length} device pixels left where Ａ stood: ${stray.slice(0, 6).join('; ')}`);
            await tab.close();
        });
    }
});
