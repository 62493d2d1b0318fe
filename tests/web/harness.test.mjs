// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The instruments themselves, on small pages of their own: a board test that
// passes must not pass because a request went uncounted, a screenshot was
// in the wrong pixels, or an input event never reached the page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
    enableTouch, mouseDrag, openPage, printToPdf, screenshot, startBrowser, touch,
} from './lib/browser.mjs';
import { pixel } from './lib/png.mjs';
import { pdfInfo, pdfPixels, pdfText } from './lib/pdf.mjs';
import { serveFolder } from './lib/server.mjs';

const fixtures = join(dirname(fileURLToPath(import.meta.url)), 'fixtures');
const fixture = (name) => pathToFileURL(join(fixtures, name)).href;

let browser, server;
before(async () => {
    browser = await startBrowser();
    server = await serveFolder(fixtures);
});
after(async () => {
    await browser?.close();
    await server?.close();
});

describe('the request count', () => {
    test('sees a file the page asks for, from file:// and over HTTP, and no data URL', async () => {
        for (const url of [fixture('fetches.html'), `${server.url}fetches.html`]) {
            const page = await openPage(browser, url);
            const others = page.requests.filter((r) => r !== url && !r.startsWith('data:'));
            assert.deepEqual(others, [new URL('absent.png', url).href], url);
            await page.close();
        }
        assert.deepEqual(server.requests, ['/fetches.html', '/absent.png']);
    });
});

describe('the screenshot', () => {
    for (const ratio of [1, 1.25, 2]) {
        test(`is in device pixels at ratio ${ratio}`, async () => {
            const page = await openPage(browser, fixture('input.html'), { ratio });
            const image = await screenshot(page);
            assert.equal(image.width, Math.round(917 * ratio));
            assert.equal(image.height, Math.round(687 * ratio));
            // The 1 × 1 CSS pixel dot at (8, 8) covers device pixels 8 × ratio
            // up to 9 × ratio, the first of them whole at each of these ratios.
            assert.deepEqual(pixel(image, 8 * ratio, 8 * ratio), [255, 0, 0]);
            assert.deepEqual(pixel(image, Math.ceil(9 * ratio), Math.ceil(9 * ratio)), [255, 255, 255]);
            assert.deepEqual(pixel(image, Math.round(100 * ratio), Math.round(100 * ratio)), [0, 128, 0]);
            await page.close();
        });
    }

    // As a screen lays it out: an edge between CSS pixels on a device pixel is hard.
    test('of a browser on a screen at ratio 1.25 shows a box between CSS pixels with hard edges', async () => {
        const screen = await startBrowser({ ratio: 1.25 });
        try {
            const page = await openPage(screen, fixture('input.html'), { ratio: 1.25 });
            const image = await screenshot(page);
            assert.equal(image.width, Math.round(917 * 1.25));
            const red = [255, 0, 0], white = [255, 255, 255];
            // The box covers device pixels 126 to 135 across and 11 to 20 down.
            const expected = [[125, 15, white], [126, 15, red], [135, 15, red], [136, 15, white],
                [130, 10, white], [130, 11, red], [130, 20, red], [130, 21, white]];
            assert.deepEqual(expected.map(([x, y]) => pixel(image, x, y)), expected.map(([, , c]) => c));
        } finally {
            await screen.close();
        }
    });
});

// The events from the first press on: the move to where a drag starts is
// a hover, not part of it.
async function pressedLog(page) {
    const log = await page.evaluate(() => window.log);
    return log.slice(log.findIndex((e) => e.type === 'pointerdown'));
}

describe('input through the protocol', () => {
    test('a mouse drag arrives move by move, in order, with the button held', async () => {
        const page = await openPage(browser, fixture('input.html'));
        const path = Array.from({ length: 40 }, (_, i) => [100 + i * 3, 200 + i]);
        await mouseDrag(page, path);
        const log = await pressedLog(page);
        assert.deepEqual(log.map((e) => e.type), ['pointerdown', ...path.slice(1).map(() => 'pointermove'), 'pointerup']);
        assert.deepEqual(log.map((e) => [e.x, e.y]), [...path, path.at(-1)]);
        assert.ok(log.slice(1, -1).every((e) => e.buttons === 1 && e.kind === 'mouse'));
        await page.close();
    });

    test('the right button arrives as button 2', async () => {
        const page = await openPage(browser, fixture('input.html'));
        await mouseDrag(page, [[300, 300]], { button: 'right' });
        const log = await pressedLog(page);
        assert.deepEqual(log.map((e) => [e.type, e.button]), [['pointerdown', 2], ['pointerup', 2]]);
        await page.close();
    });

    test('five fingers arrive as five touch pointers, each with its own moves', async () => {
        const page = await openPage(browser, fixture('input.html'), { touch: true });
        await enableTouch(page, 5);
        assert.equal(await page.evaluate(() => navigator.maxTouchPoints), 5);
        const fingers = [0, 1, 2, 3, 4].map((id) => ({ id, x: 100 + id * 120, y: 300 }));
        for (let n = 1; n <= 5; n++) await touch(page, 'touchStart', fingers.slice(0, n));
        for (let step = 1; step <= 3; step++) {
            await touch(page, 'touchMove', fingers.map((f) => ({ ...f, y: f.y + step * 10 })));
        }
        await touch(page, 'touchEnd', []);
        const log = await page.evaluate(() => window.log);
        const ids = [...new Set(log.map((e) => e.id))];
        assert.equal(ids.length, 5);
        assert.ok(log.every((e) => e.kind === 'touch'));
        for (const id of ids) {
            const own = log.filter((e) => e.id === id);
            assert.deepEqual(own.map((e) => e.type), ['pointerdown', 'pointermove', 'pointermove', 'pointermove', 'pointerup']);
            assert.deepEqual(own.map((e) => e.y), [300, 310, 320, 330, 330]);
        }
        await page.close();
    });
});

describe('the printed page', () => {
    test('is one landscape page with its text, its colours exact at 300 dpi', async () => {
        const page = await openPage(browser, fixture('print.html'));
        const pdf = await printToPdf(page);
        const info = pdfInfo(pdf);
        assert.equal(info.pages, 1);
        assert.ok(info.width > info.height, `${info.width} x ${info.height} points`);
        assert.match(pdfText(pdf), /星形の先端の角\s+山田花子/);
        const image = pdfPixels(pdf, 300);
        // A4 landscape at 300 dpi; the square lies within the 10 mm margin.
        assert.equal(image.width, 3508);
        const blue = [];
        for (let y = 0; y < image.height; y += 4) {
            for (let x = 0; x < image.width; x += 4) {
                const [r, g, b] = pixel(image, x, y);
                if (b > 128 && r < 128) blue.push([x, y, r, g, b]);
            }
        }
        assert.ok(blue.length > 70 * 70, `${blue.length} samples of the square`);
        assert.ok(blue.every(([, , r, g, b]) => r === 0 && g === 0 && b === 255), 'the square is exactly #0000ff');
        assert.ok(Math.min(...blue.map(([x]) => x)) >= 118, 'the square starts after the margin');
        await page.close();
    });
});
