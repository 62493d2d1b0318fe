// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's page in the system's Chromium: what it asks of the network,
// what its canvas shows beside the desktop's, and how it takes a mouse, the
// keys, fingers and a print.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { basename, dirname } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import {
    cdp, mouseClick, mouseDrag, mouseEvent, nextFrame, openPage, printToPdf, screenshot, setViewport, startBrowser, touch,
    waitForScreenshot,
} from './lib/browser.mjs';
import {
    boardFile, boardUrl, canvasBox, canvasDesign, canvasPoint, colourCentre, compareWithDesktop, describe as account,
    design, designCaption, designCentre, designControls, designRect, desktopAfterDrag, desktopScreenshot, keep, layoutFor,
    lessonFile, lessonSteps, mouseButtons, noBoard, ready, replay, sectorProbe,
} from './lib/board.mjs';
import { crop, pixel } from './lib/png.mjs';
import { boardOnPaper, pdfInfo, pdfPixels, pdfText } from './lib/pdf.mjs';
import { expectImage } from './lib/tab.mjs';
import { serveFolder } from './lib/server.mjs';

const yellow = [255, 255, 0];
const probe = sectorProbe();
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

let browser, server;
// At a fractional ratio, a browser as on such a screen; at a whole ratio the
// emulated one lays out on the same device pixels.
const screens = new Map();
const browserFor = async (ratio) => {
    if (Number.isInteger(ratio)) return browser;
    if (!screens.has(ratio)) screens.set(ratio, startBrowser({ ratio }));
    return screens.get(ratio);
};
before(async () => {
    if (noBoard) return;
    if (!existsSync(boardFile)) throw new Error(`no page at ${boardFile}: scripts/build-web makes it`);
    browser = await startBrowser();
    server = await serveFolder(dirname(boardFile));
});
after(async () => {
    await browser?.close();
    for (const screen of screens.values()) await (await screen).close();
    await server?.close();
});

// The board at a viewport size, once its canvas shows the sector at A.
async function openBoard({ width = 917, height = 687, ratio = 1, touch = false, url = boardUrl } = {}) {
    const page = await openPage(await browserFor(ratio), url, { width, height, ratio, touch });
    const layout = layoutFor(width, height);
    const [x, y] = canvasPoint(layout, probe.x, probe.y).map((v) => Math.floor(v * ratio));
    await waitForScreenshot(page, (image) => same(pixel(image, x, y), yellow), { what: 'the sector at A' });
    return { page, layout, ratio };
}

// Waits until the canvas compares as the desktop's does; fails with an account.
async function expectDesktopCanvas(page, name, desktop, moved) {
    const box = await canvasBox(page);
    let result;
    try {
        await waitForScreenshot(page, (image) => {
            result = compareWithDesktop(image, Math.round(box.x), Math.round(box.y), desktop, moved);
            return !result.differing.length && !result.misplaced.length;
        });
    } catch (error) {
        keep(name, error.image);
        assert.fail(account(result));
    }
}

describe('the page alone', () => {
    test('opens from file:// and over HTTP and asks for nothing beyond itself', ready, async () => {
        for (const url of [boardUrl, `${server.url}${basename(boardFile)}`]) {
            const { page, layout } = await openBoard({ url });
            // A drag of A, so that what the page does on input is counted too.
            const from = canvasPoint(layout, 400, 100);
            await mouseDrag(page, [from, [from[0] + 30, from[1] + 40]]);
            await nextFrame(page);
            assert.deepEqual(page.requests.filter((r) => !r.startsWith('data:')), [url]);
            const kept = await page.evaluate(async () => ({
                cookie: document.cookie,
                local: localStorage.length,
                session: sessionStorage.length,
                databases: (await indexedDB.databases()).length,
            }));
            assert.deepEqual(kept, { cookie: '', local: 0, session: 0, databases: 0 }, 'nothing is stored');
            await page.close();
        }
        assert.deepEqual(server.requests, [`/${basename(boardFile)}`]);
    });

    test('its first canvas is the desktop\'s at 917 × 687, but for the letters\' glyph edges', ready, async () => {
        const { page } = await openBoard();
        const box = await canvasBox(page);
        assert.deepEqual([box.x, box.y, box.width, box.height],
            [canvasDesign.x, canvasDesign.y, canvasDesign.width, canvasDesign.height]);
        await expectDesktopCanvas(page, 'first-canvas', desktopScreenshot());
        await page.close();
    });
});

describe('what the user sees', () => {
    test('after a drag of B to (400, 500) the canvas is the desktop\'s', ready, async () => {
        const desktop = await desktopAfterDrag([150, 500], [400, 500]);
        const { page, layout } = await openBoard();
        const path = Array.from({ length: 21 }, (_, i) => canvasPoint(layout, 150 + i * 12.5, 500));
        await mouseDrag(page, path);
        await expectDesktopCanvas(page, 'after-drag', desktop, { 1: [250, 0] });
        await page.close();
    });

    // A value is as wide as its text, and a wide one stands further left:
    // its place must follow the text it shows, once the rows are shown too.
    test('the values stand clear of their degree signs, once shown and after a drag', ready, async () => {
        const { page, layout } = await openBoard();
        // Each row's value and its sign, found at their design rows (s = 1).
        const rows = [0, 1, 2, 3, 4, 5].map((k) => [designRect(`Label5_${k}`).y, designRect(`Label6_${k}`).y]);
        const clear = async (when) => {
            const overlaps = await page.evaluate((rows) => rows.map(([valueTop, signTop]) => {
                const labels = [...document.querySelectorAll('.label')].filter((e) => !e.hidden && e.getBoundingClientRect().left > 800);
                const at = (top, sign) => labels.find((e) => Math.round(e.getBoundingClientRect().top) === top && (e.textContent === '°') === sign);
                const value = at(valueTop, false), sign = at(signTop, true);
                if (!value || !sign) return `no value or sign at ${valueTop}`;
                const v = value.getBoundingClientRect(), g = sign.getBoundingClientRect();
                return v.right > g.left + 0.5 ? `${value.textContent} ends at ${v.right}, its sign starts at ${g.left}` : '';
            }).filter(Boolean), rows);
            assert.deepEqual(overlaps, [], when);
        };
        await mouseClick(page, designCentre('Check2_0'));
        await mouseClick(page, designCentre('Check2_1'));
        await nextFrame(page);
        await clear('once shown');
        await mouseDrag(page, Array.from({ length: 21 }, (_, i) => canvasPoint(layout, 400 - i * 5, 100 - i * 3)));
        await nextFrame(page);
        await clear('after a drag of A');
        await page.close();
    });

    // Every device pixel of the canvas shows one of the canvas pixels it
    // covers (a hard edge, never a blend), and below one device pixel per
    // canvas pixel a blend of them; away from the sides and letters, which
    // are drawn at the screen's own resolution.
    const sizes = [
        { name: 's = 2', width: 1834, height: 1374, ratio: 1 },
        { name: '917 × 687 at ratio 2', width: 917, height: 687, ratio: 2 },
        { name: '1920 × 1080 at ratio 1', width: 1920, height: 1080, ratio: 1 },
        { name: '1920 × 1080 at ratio 2', width: 1920, height: 1080, ratio: 2 },
        { name: '1366 × 768 at ratio 1.25', width: 1366, height: 768, ratio: 1.25 },
        { name: '800 × 600, reduced', width: 800, height: 600, ratio: 1 },
    ];
    for (const size of sizes) {
        test(`the canvas pixels are exact blocks: ${size.name}`, ready, async () => {
            const first = await openBoard();
            const reference = await screenshot(first.page);
            await first.page.close();
            const { page, layout } = await openBoard(size);
            const image = await screenshot(page);
            const box = await canvasBox(page);
            const k = layout.scale * size.ratio;
            assert.ok(Math.abs(box.width * size.ratio - canvasDesign.width * k) <= 1, `canvas ${box.width} wide`);
            // One backing pixel per device pixel: the browser has nothing to resample.
            assert.deepEqual([box.backingWidth, box.backingHeight],
                [Math.round(box.width * size.ratio), Math.round(box.height * size.ratio)], 'the backing store is in device pixels');
            // The image's corner stands this far into the element's first device pixel.
            const x0 = Math.round(box.x * size.ratio), y0 = Math.round(box.y * size.ratio);
            const phaseX = box.corner[0] * size.ratio - x0, phaseY = box.corner[1] * size.ratio - y0;
            assert.ok(phaseX > -0.01 && phaseX < 1 && phaseY > -0.01 && phaseY < 1, `the image's corner ${phaseX}, ${phaseY} into the element`);
            const at = (x, y) => pixel(reference, canvasDesign.x + x, canvasDesign.y + y);
            const nearOverlay = (x, y) => {
                for (let dy = -3; dy <= 3; dy++) for (let dx = -3; dx <= 3; dx++) {
                    if (same(at(Math.min(805, Math.max(0, x + dx)), Math.min(629, Math.max(0, y + dy))), [255, 255, 255])) return true;
                }
                return false;
            };
            const wrong = [];
            for (let dy = 0; dy < Math.floor(canvasDesign.height * k); dy++) {
                for (let dx = 0; dx < Math.floor(canvasDesign.width * k); dx++) {
                    const cx = [Math.max(0, Math.floor((dx - phaseX) / k)), Math.min(805, Math.floor((dx + 1 - phaseX) / k - 1e-9))];
                    const cy = [Math.max(0, Math.floor((dy - phaseY) / k)), Math.min(629, Math.floor((dy + 1 - phaseY) / k - 1e-9))];
                    if (nearOverlay(cx[0], cy[0]) || nearOverlay(cx[1], cy[1])) continue;
                    const covered = [];
                    for (let y = cy[0]; y <= cy[1]; y++) for (let x = cx[0]; x <= cx[1]; x++) covered.push(at(x, y));
                    const got = pixel(image, x0 + dx, y0 + dy);
                    const ok = k >= 1
                        ? covered.some((c) => same(c, got))
                        : [0, 1, 2].every((i) => got[i] >= Math.min(...covered.map((c) => c[i])) && got[i] <= Math.max(...covered.map((c) => c[i])))
                            && (!covered.every((c) => same(c, covered[0])) || same(got, covered[0]));
                    if (!ok) wrong.push(`device (${dx}, ${dy}) ${got}, canvas ${cx} × ${cy}`);
                }
            }
            if (wrong.length) keep(`blocks-${size.width}x${size.height}@${size.ratio}`, image);
            assert.equal(wrong.length, 0, `${wrong.length} device pixels blend or stray: ${wrong.slice(0, 5).join('; ')}`);
            await page.close();
        });
    }

    // Around the canvas's device pixels, which pass its box where its edge
    // falls inside a device pixel.
    test('the canvas\'s focus ring stands clear of its pixels on every side: 1366 × 768 at ratio 1.25', ready, async () => {
        const ratio = 1.25;
        const { page, layout } = await openBoard({ width: 1366, height: 768, ratio });
        await tabToTheCanvas(page, layout);
        const box = await canvasBox(page);
        const [left, top] = [box.x, box.y].map((v) => Math.round(v * ratio));
        const [right, bottom] = [box.x + box.width, box.y + box.height].map((v) => Math.round(v * ratio));
        const midX = (left + right) >> 1, midY = (top + bottom) >> 1;
        const sides = { top: (d) => [midX, top - d], bottom: (d) => [midX, bottom - 1 + d], left: (d) => [left - d, midY], right: (d) => [right - 1 + d, midY] };
        const dark = (image, [x, y]) => pixel(image, x, y).reduce((a, b) => a + b) < 150;
        const ring = (image) => Object.fromEntries(Object.entries(sides).map(([side, at]) => [side, [1, 2, 3, 4].some((d) => dark(image, at(d)))]));
        let shown;
        await waitForScreenshot(page, (image) => Object.values(shown = ring(image)).every(Boolean), { what: 'the ring on every side' })
            .catch((error) => {
                keep('canvas-focus-1366x768@1.25', error.image);
                assert.fail(`the ring's dark line beside the canvas: ${JSON.stringify(shown)}`);
            });
        await page.close();
    });

    const smallScreens = [
        { name: '1366 × 768 at ratio 1.25', width: 1366, height: 768, ratio: 1.25 },
        { name: '800 × 600', width: 800, height: 600, ratio: 1 },
    ];
    for (const size of smallScreens) {
        test(`every control is on the screen and takes a click: ${size.name}`, ready, async () => {
            const { page } = await openBoard(size);
            const controls = await page.evaluate(() => [...document.querySelectorAll('button, input[type=checkbox], input[type=radio]')]
                .filter((e) => e.checkVisibility())
                .map((e) => {
                    const r = e.getBoundingClientRect();
                    const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
                    return {
                        caption: e.labels?.[0]?.textContent.trim() ?? e.textContent.trim(),
                        rect: [r.x, r.y, r.width, r.height],
                        reached: hit === e || e.labels?.[0]?.contains(hit) || e.contains(hit),
                    };
                }));
            assert.deepEqual(controls.map((c) => c.caption).sort(), designControls.map(designCaption).sort());
            for (const { caption, rect: [x, y, w, h], reached } of controls) {
                assert.ok(x >= 0 && y >= 0 && x + w <= size.width && y + h <= size.height, `${caption} at ${x}, ${y}`);
                assert.ok(w >= 8 && h >= 8, `${caption} is ${w} × ${h}`);
                assert.ok(reached, `a click on ${caption} reaches it`);
            }
            // A click on "angle" unticks it, as on the desktop.
            const angle = controls.find((c) => c.caption === 'angle').rect;
            const was = await page.evaluate(() => [...document.querySelectorAll('input[type=checkbox]')].find((e) => e.labels?.[0]?.textContent.trim() === 'angle').checked);
            await mouseClick(page, [angle[0] + angle[2] / 2, angle[1] + angle[3] / 2]);
            const now = await page.evaluate(() => [...document.querySelectorAll('input[type=checkbox]')].find((e) => e.labels?.[0]?.textContent.trim() === 'angle').checked);
            assert.equal(now, !was);
            await page.close();
        });
    }

    // Where the sector at A lies on the desktop after a drag of A from
    // (400, 100) to (500, 300), made once for every size.
    const desktopCentre = async () => colourCentre(await desktopAfterDrag([400, 100], [500, 300]), { scale: 1, left: 0, top: 0 }, 1, yellow);
    const dragSizes = [
        { name: '917 × 687', width: 917, height: 687, ratio: 1 },
        { name: 's = 2', width: 1834, height: 1374, ratio: 1 },
        { name: '1920 × 1080 at ratio 2', width: 1920, height: 1080, ratio: 2 },
        { name: '1366 × 768 at ratio 1.25', width: 1366, height: 768, ratio: 1.25 },
        { name: '800 × 600', width: 800, height: 600, ratio: 1 },
    ];
    for (const size of dragSizes) {
        test(`a drag lands under the pointer: ${size.name}`, ready, async () => {
            const want = await desktopCentre();
            const { page, layout } = await openBoard(size);
            const path = Array.from({ length: 21 }, (_, i) => canvasPoint(layout, 400 + i * 5, 100 + i * 10));
            await mouseDrag(page, path);
            let got;
            await waitForScreenshot(page, (image) => {
                got = colourCentre(image, layout, size.ratio, yellow);
                return got && Math.hypot(got[0] - want[0], got[1] - want[1]) < 1;
            }, { what: 'the sector at A where the desktop has it' }).catch(() => {
                assert.fail(`the sector at A is centred at ${got}, on the desktop at ${want}`);
            });
            await page.close();
        });
    }
});

// Where a control with this caption is, in CSS pixels (the first of them).
async function controlCentre(page, caption) {
    return page.evaluate((caption) => {
        const e = [...document.querySelectorAll('button, input')]
            .find((e) => (e.labels?.[0]?.textContent.trim() ?? e.textContent.trim()) === caption);
        const r = e.getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
    }, caption);
}

// A pixel well inside a region of this colour in the desktop's first canvas,
// searched for within the box given.
function firstCanvasProbe(colour, x0, y0, x1, y1) {
    const desktop = desktopScreenshot();
    const at = (x, y) => pixel(desktop, canvasDesign.x + x, canvasDesign.y + y);
    for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        if ([[0, 0], [-1, 0], [1, 0], [0, -1], [0, 1]].every(([dx, dy]) => same(at(x + dx, y + dy), colour))) return { x, y };
    }
    throw new Error(`no ${colour} in the desktop's first canvas there`);
}

// Compares the printed canvas, whose corner is at (x0, y0) of the page image
// with k page pixels to a canvas pixel, with the screen at one device pixel
// to a canvas pixel. A canvas pixel is compared where the screen shows it, and
// its neighbours, as the image the paper's squares say (nothing drawn over
// them), or where the screen shows it and its neighbours all in one colour (a
// side of the star over them): the page pixels wholly inside its square, by a
// margin for the reader's snapping of edges, must all be that colour. Around
// the letters and the name each engine draws its own glyph edges.
function canvasOnPaper(image, x0, y0, k, screen, paper) {
    const { width, height } = canvasDesign;
    const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
    const squares = new Array(width * height).fill(hex(paper.ground));
    for (const [fill, d] of paper.paths) {
        const colour = hex(fill);
        for (const [, x, y, w, h] of d.matchAll(/M(\d+) (\d+)h(\d+)v(\d+)h-\d+z/g)) {
            for (let j = +y; j < +y + +h; j++) for (let i = +x; i < +x + +w; i++) squares[j * width + i] = colour;
        }
    }
    const inLabel = (i, j) => paper.labels.some(([l, t, r, b]) =>
        canvasDesign.x + i >= Math.floor(l) - 1 && canvasDesign.x + i <= Math.ceil(r) && canvasDesign.y + j >= Math.floor(t) - 1 && canvasDesign.y + j <= Math.ceil(b));
    const shown = (i, j) => pixel(screen, canvasDesign.x + i, canvasDesign.y + j);
    const result = { count: 0, compared: 0, lines: 0, first: [] };
    const m = 0.75;
    for (let j = 1; j < height - 1; j++) {
        for (let i = 1; i < width - 1; i++) {
            if (inLabel(i, j)) continue;
            const want = shown(i, j);
            let asImage = true, uniform = true;
            for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) {
                const s = shown(i + dx, j + dy);
                asImage &&= same(s, squares[(j + dy) * width + i + dx]);
                uniform &&= same(s, want);
            }
            if (asImage) result.compared++;
            else if (uniform) result.lines++;
            else continue;
            for (let py = Math.ceil(y0 + j * k + m); py + 1 <= y0 + (j + 1) * k - m; py++) {
                for (let px = Math.ceil(x0 + i * k + m); px + 1 <= x0 + (i + 1) * k - m; px++) {
                    const got = pixel(image, px, py);
                    if (got.some((v, c) => Math.abs(v - want[c]) > 1)) {
                        if (result.count++ < 5) result.first.push(`canvas (${i}, ${j}) is ${got} at (${px}, ${py}), not ${want}`);
                    }
                }
            }
        }
    }
    return result;
}

// The design's control at its design place at s = 1: a button, or the input
// of a check box or an option button.
async function control(page, name) {
    const { x, y } = designRect(name);
    const handle = await page.evaluateHandle(([x, y]) => [...document.querySelectorAll('button, input[type=checkbox], input[type=radio]')]
        .find((e) => {
            const r = (e.labels?.[0] ?? e).getBoundingClientRect();
            return Math.round(r.x) === x && Math.round(r.y) === y;
        }) ?? null, [x, y]);
    if (!(await handle.evaluate((e) => e !== null))) throw new Error(`no control at ${name}'s place`);
    return handle;
}

const pens = Array.from({ length: 12 }, (_, i) => `Option1_${i}`);
const lineColours = Array.from({ length: 4 }, (_, i) => `Option2_${i}`);
const tabStops = [...designControls, 'gamen'];

// The name of the control that has the keyboard focus, by its place in a
// board of this layout.
async function focused(page, layout = layoutFor(design.width, design.height)) {
    const [x, y] = await page.evaluate(() => {
        const e = document.activeElement;
        const r = (e.labels?.[0] ?? e).getBoundingClientRect();
        return [r.x, r.y];
    });
    const near = (v, design, origin) => Math.abs(v - (origin + design * layout.scale)) < 1;
    return tabStops.find((name) => near(x, designRect(name).x, layout.left) && near(y, designRect(name).y, layout.top))
        ?? `nothing at ${x}, ${y}`;
}

async function tabToTheCanvas(page, layout) {
    for (let i = 0; i <= tabStops.length && await focused(page, layout) !== 'gamen'; i++) await page.keyboard.press('Tab');
    assert.equal(await focused(page, layout), 'gamen');
}

const isBold = (page, name) => control(page, name).then((e) => e.evaluate((e) => Number(getComputedStyle(e).fontWeight) >= 600));
const isChecked = (page, name) => control(page, name).then((e) => e.evaluate((e) => e.checked));
const enabledOf = async (page, names) => {
    let n = 0;
    for (const name of names) n += await control(page, name).then((e) => e.evaluate((e) => !e.disabled));
    return n;
};
const captionShown = (page, name) => page.evaluate((text) => [...document.querySelectorAll('.label')]
    .find((e) => e.textContent === text).checkVisibility(), designCaption(name));
// A pixel of the grid's line at y = 25, where nothing else is drawn.
const gridShown = async (page) => same(pixel(await screenshot(page), canvasDesign.x + 12, canvasDesign.y + 25), [0, 0, 0]);

// Reads what the page shows until it is as wanted, a few seconds at most.
async function expectShown(page, read, want, what) {
    const end = Date.now() + 5000;
    let got;
    while (!isDeepStrictEqual(got = await read(page), want) && Date.now() < end) await nextFrame(page);
    assert.deepEqual(got, want, what);
}

describe('controls, keys and fingers', () => {
    // Each way raises the control's one Click: a second would undo the first,
    // and none would leave it as the board last showed it.
    const modeState = async (page, name) => ({
        bold: await isBold(page, name), pens: await enabledOf(page, pens), lineColours: await enabledOf(page, lineColours),
    });
    const toggles = [
        {
            name: '方眼: bold, and the grid shown, while on', control: 'Command4',
            read: async (page) => ({ bold: await isBold(page, 'Command4'), grid: await gridShown(page) }),
            off: { bold: false, grid: false }, on: { bold: true, grid: true },
        },
        {
            name: 'メモ: bold, and the pens enabled, while on', control: 'Command3', read: (page) => modeState(page, 'Command3'),
            off: { bold: false, pens: 0, lineColours: 0 }, on: { bold: true, pens: 12, lineColours: 0 },
        },
        {
            name: '直線: bold, and the line colours enabled, while on', control: 'Command5', read: (page) => modeState(page, 'Command5'),
            off: { bold: false, pens: 0, lineColours: 0 }, on: { bold: true, pens: 0, lineColours: 4 },
        },
        {
            name: 'angle: the five angle rows', control: 'Check2_0',
            read: async (page) => ({
                checked: await isChecked(page, 'Check2_0'),
                rows: await Promise.all([0, 1, 2, 3, 4].map((k) => captionShown(page, `Label3_${k}`))),
            }),
            off: { checked: false, rows: [false, false, false, false, false] }, on: { checked: true, rows: [true, true, true, true, true] },
        },
        {
            name: 'angle2: the total row', control: 'Check2_1',
            read: async (page) => ({ checked: await isChecked(page, 'Check2_1'), total: await captionShown(page, 'Label3_5') }),
            off: { checked: false, total: false }, on: { checked: true, total: true },
        },
        { name: 'nonClear', control: 'Check3', read: (page) => isChecked(page, 'Check3'), off: false, on: true },
        { name: 'the third line slot', control: 'Check1_2', read: (page) => isChecked(page, 'Check1_2'), off: false, on: true },
    ];
    for (const { name, control: target, read, off, on } of toggles) {
        test(`by a click, Space and Enter: ${name}`, ready, async () => {
            const { page } = await openBoard();
            await expectShown(page, read, off, 'at load');
            await mouseClick(page, designCentre(target));
            await expectShown(page, read, on, 'after a click');
            for (const [key, want] of [['Space', off], ['Enter', on]]) {
                await (await control(page, target)).focus();
                await page.keyboard.press(key);
                await expectShown(page, read, want, `after ${key}`);
            }
            await page.close();
        });
    }

    test('one mode at a time, and its palette the one option group\'s choice', ready, async () => {
        const { page } = await openBoard();
        const checkedOption = async (page) => {
            for (const name of [...pens, ...lineColours]) if (await isChecked(page, name)) return name;
            return null;
        };
        const state = async (page) => ({
            memo: await isBold(page, 'Command3'), line: await isBold(page, 'Command5'),
            pens: await enabledOf(page, pens), lineColours: await enabledOf(page, lineColours), option: await checkedOption(page),
        });
        await mouseClick(page, designCentre('Command3'));
        await expectShown(page, state, { memo: true, line: false, pens: 12, lineColours: 0, option: 'Option1_0' }, 'メモ on');
        await mouseClick(page, designCentre('Command5'));
        await expectShown(page, state, { memo: false, line: true, pens: 0, lineColours: 4, option: 'Option2_3' }, '直線 on after メモ');
        await page.close();
    });

    // The arrow keys as on the desktop, where they choose the next button
    // across; what the pen then draws says the board took each choice.
    test('the option buttons: a click, the arrow keys, Space and Enter choose the pen', ready, async () => {
        const { page, layout } = await openBoard();
        const checked = async (page) => {
            const names = [];
            for (const name of [...pens, ...lineColours]) if (await isChecked(page, name)) names.push(name);
            return { checked: names, focus: await focused(page) };
        };
        await mouseClick(page, designCentre('Command3'));
        await mouseClick(page, designCentre('Option1_5'));
        await (await control(page, 'Option1_5')).focus();
        await expectShown(page, checked, { checked: ['Option1_5'], focus: 'Option1_5' }, 'clicked');
        await page.keyboard.press('ArrowRight');
        await expectShown(page, checked, { checked: ['Option1_6'], focus: 'Option1_6' }, 'after ArrowRight');
        await page.keyboard.press('ArrowLeft');
        await expectShown(page, checked, { checked: ['Option1_5'], focus: 'Option1_5' }, 'after ArrowLeft');
        for (const [key, name] of [['Space', 'Option1_1'], ['Enter', 'Option1_2']]) {
            await (await control(page, name)).focus();
            await page.keyboard.press(key);
            await expectShown(page, checked, { checked: [name], focus: name }, `after ${key}`);
        }
        const stroke = [[100, 300], [200, 320], [300, 300]];
        await mouseDrag(page, stroke.map(([x, y]) => canvasPoint(layout, x, y)));
        const want = replay(['click Command3', 'click Option1_2', ...stroke.map(([x, y], i) => `${i ? 'move' : 'down'} 1 ${x} ${y}`), 'up 1 300 300']);
        await expectImage(page, want.at(-1), 'a stroke of the thin blue pen');
        await page.close();
    });

    // Disabled palettes are skipped; the option group is entered at its choice.
    const slots = ['Check1_0', 'Check1_1', 'Check1_2', 'Check1_3', 'Check1_4'];
    const rightColumn = ['Command6', 'Command1', 'Command4', 'Check2_0', 'Check2_1', 'Check3', 'Command2', 'gamen'];
    const walks = [
        { name: 'at load', visits: ['Command5', ...slots, 'Command3', ...rightColumn] },
        { name: 'with メモ switched on by Space', on: 'Command3', visits: ['Command5', ...slots, 'Command3', 'Option1_0', ...rightColumn] },
        { name: 'with 直線 switched on by Space', on: 'Command5', visits: ['Command5', 'Option2_3', ...slots, 'Command3', ...rightColumn] },
    ];
    for (const { name, on, visits } of walks) {
        test(`Tab visits the controls in the desktop's order, ${name}`, ready, async () => {
            const { page } = await openBoard();
            const walk = [];
            for (let i = 0; i < visits.length; i++) {
                await page.keyboard.press('Tab');
                walk.push(await focused(page));
                if (walk.at(-1) === on) await page.keyboard.press('Space');
            }
            assert.deepEqual(walk, visits);
            await page.close();
        });
    }

    // The keys drag as a pointer does: C ten times right by one pixel, then
    // down by ten with Shift, leaves the image of the same eleven moves.
    const keyDrag = ['down 1 600 200', ...Array.from({ length: 10 }, (_, i) => `move 1 ${601 + i} 200`), 'move 1 610 210', 'up 1 610 210'];
    for (const [name, choose] of [['by its letter', 'KeyC'], ['by its number', 'Digit3']]) {
        test(`the canvas keys: C chosen ${name}, moved by the arrows, let go with Escape`, ready, async () => {
            const want = replay(keyDrag).at(-1);
            const { page } = await openBoard();
            const first = await page.evaluate(() => globalThis.quintoraBoard.imageHash());
            await tabToTheCanvas(page);
            await page.keyboard.press(choose);
            for (let i = 0; i < 10; i++) await page.keyboard.press('ArrowRight');
            await page.keyboard.down('Shift');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.up('Shift');
            assert.notEqual(want, first);
            await expectImage(page, want, 'after the keys');
            await page.keyboard.press('Escape');
            await page.keyboard.press('ArrowRight');
            await nextFrame(page);
            await expectImage(page, want, 'an arrow after Escape');
            await page.close();
        });
    }

    // The desktop's words: the vertex, then what its rows show of it.
    const both = ['Check2_0', 'Check2_1'];
    const sayings = [
        { name: 'a key choice by a letter, no rows shown', ticks: [], key: 'KeyC', want: 'Ｃ' },
        { name: 'a key choice by a digit, both rows shown', ticks: both, key: 'Digit4', want: 'Ｄ 34°、合計 180°' },
        { name: 'a drag end, both rows shown', ticks: both, drag: [[150, 500], [400, 500]], want: 'Ｂ 34°、合計 180°' },
    ];
    for (const { name, ticks, key, drag, want } of sayings) {
        test(`one announcement after ${name}`, ready, async () => {
            const { page, layout } = await openBoard();
            for (const tick of ticks) await mouseClick(page, designCentre(tick));
            assert.equal(await page.$eval('#announcement', (e) => e.getAttribute('aria-live')), 'polite');
            await page.evaluate(() => {
                window.said = [];
                new MutationObserver((records) => {
                    for (const node of records.flatMap((r) => [...r.addedNodes])) if (node.textContent) window.said.push(node.textContent);
                }).observe(document.getElementById('announcement'), { childList: true, characterData: true, subtree: true });
            });
            if (key) {
                await tabToTheCanvas(page);
                await page.keyboard.press(key);
            } else {
                const [[x0, y0], [x1, y1]] = drag;
                await mouseDrag(page, Array.from({ length: 21 }, (_, i) => canvasPoint(layout, x0 + (x1 - x0) * i / 20, y0 + (y1 - y0) * i / 20)));
            }
            await page.waitForFunction(() => window.said.length > 0, { timeout: 5000 }).catch(() => assert.fail('nothing was announced'));
            await nextFrame(page);
            assert.deepEqual(await page.evaluate(() => window.said), [want]);
            await page.close();
        });
    }

    // Fingers on several vertices, all moving at once, leave the board as
    // the same moves made one vertex after another with the mouse do.
    const vertices = { A: [400, 100], B: [150, 500], C: [600, 200], D: [100, 250], E: [650, 550] };
    const fingerCases = [
        { name: 'two fingers', moves: { A: [50, 100], C: [-50, 50] } },
        { name: 'five fingers', moves: { A: [30, 40], B: [40, -30], C: [-30, 30], D: [20, 40], E: [-40, -20] } },
    ];
    for (const { name, moves } of fingerCases) {
        test(`${name} on different vertices drag them all at once`, ready, async () => {
            const steps = 10;
            const along = (vertex, i) => [vertices[vertex][0] + moves[vertex][0] * i / steps, vertices[vertex][1] + moves[vertex][1] * i / steps];
            const mouse = await openBoard();
            for (const vertex of Object.keys(moves)) {
                await mouseDrag(mouse.page, Array.from({ length: steps + 1 }, (_, i) => canvasPoint(mouse.layout, ...along(vertex, i))));
            }
            await nextFrame(mouse.page);
            const box = await canvasBox(mouse.page);
            const region = (image) => crop(image, box.x, box.y, box.width, box.height);
            const want = region(await screenshot(mouse.page));
            await mouse.page.close();

            const { page, layout } = await openBoard({ touch: true });
            const fingers = (i) => Object.keys(moves).map((vertex, id) => {
                const [x, y] = canvasPoint(layout, ...along(vertex, i));
                return { id, x, y };
            });
            for (let n = 1; n <= fingers(0).length; n++) await touch(page, 'touchStart', fingers(0).slice(0, n));
            for (let i = 1; i <= steps; i++) await touch(page, 'touchMove', fingers(i));
            await touch(page, 'touchEnd', []);
            let got;
            await waitForScreenshot(page, (image) => {
                got = region(image);
                return Buffer.compare(Buffer.from(got.data), Buffer.from(want.data)) === 0;
            }, { what: 'the canvas the mouse drags gave' }).catch(() => {
                keep(`${name.replace(' ', '-')}-touch`, got);
                keep(`${name.replace(' ', '-')}-mouse`, want);
                assert.fail('the canvas after the fingers differs from the canvas after the same mouse drags');
            });
            await page.close();
        });
    }

    test('in line mode a second finger is ignored', ready, async () => {
        const { page, layout } = await openBoard({ touch: true });
        await mouseClick(page, await controlCentre(page, '直線'));
        const first = [[100, 400], [300, 400]].map(([x, y]) => canvasPoint(layout, x, y));
        const second = [[100, 100], [300, 100]].map(([x, y]) => canvasPoint(layout, x, y));
        const at = (points, i) => [points[0][0] + (points[1][0] - points[0][0]) * i / 10, points[0][1]];
        await touch(page, 'touchStart', [{ id: 0, x: first[0][0], y: first[0][1] }]);
        await touch(page, 'touchStart', [{ id: 0, x: first[0][0], y: first[0][1] }, { id: 1, x: second[0][0], y: second[0][1] }]);
        for (let i = 1; i <= 10; i++) {
            const [x0, y0] = at(first, i), [x1, y1] = at(second, i);
            await touch(page, 'touchMove', [{ id: 0, x: x0, y: y0 }, { id: 1, x: x1, y: y1 }]);
        }
        await touch(page, 'touchEnd', []);
        const [mx, my] = canvasPoint(layout, 200, 400).map(Math.floor);
        const image = await waitForScreenshot(page, (image) => !same(pixel(image, mx, my), [0, 128, 0]), { what: 'the first finger\'s line' });
        const [sx, sy] = canvasPoint(layout, 200, 100).map(Math.floor);
        assert.deepEqual(pixel(image, sx, sy), [0, 128, 0], 'no line where the second finger went');
        await page.close();
    });

    // The board ends as the desktop's closes: the tab goes where the browser
    // lets a page close it, that is where the board is all its history.
    test('終了 closes a tab that holds the board alone', ready, async () => {
        const session = await browser.target().createCDPSession();
        await session.send('Target.createTarget', { url: boardUrl });
        const page = await (await browser.waitForTarget((t) => t.url() === boardUrl)).page();
        await setViewport(page, design.width, design.height);
        await page.waitForFunction(() => globalThis.quintoraBoard);
        const closed = new Promise((resolve) => page.once('close', resolve));
        await mouseClick(page, designCentre('Command2'));
        await closed;
        await session.detach();
    });

    test('終了 in a tab the page did not open: "終了しました", and a fresh board on request', ready, async () => {
        const { page, layout } = await openBoard();
        const first = await page.evaluate(() => globalThis.quintoraBoard.imageHash());
        await mouseDrag(page, [canvasPoint(layout, 400, 100), canvasPoint(layout, 450, 150)]);
        await mouseClick(page, designCentre('Command2'));
        await page.waitForFunction(() => document.querySelector('[role=alert]')?.textContent.includes('終了しました'), { timeout: 5000 })
            .catch(() => assert.fail('the page never said that the board has ended'));
        const again = await page.evaluate(() => {
            const e = document.activeElement;
            return e.tagName === 'BUTTON' && e.checkVisibility() ? e.textContent : null;
        });
        assert.ok(again, 'a button to start again has the focus');
        assert.equal(await page.$$eval('canvas', (c) => c.length), 0, 'the board is gone');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => globalThis.quintoraBoard);
        await expectImage(page, first, 'the fresh board');
        await page.close();
    });

    // Printed as Page.printToPDF prints it, with no script run at print
    // time: what the page keeps ready for the paper must already be current
    // after the last change, here a drag made after the name was given.
    test('the print page: one landscape page with the heading and the name as text, the canvas exact at 300 dpi', ready, async () => {
        const { page, layout } = await openBoard();
        await mouseClick(page, await controlCentre(page, '印刷'));
        await page.waitForSelector('dialog[open] input');
        await page.keyboard.type('山田花子');
        // The page asks the browser to print; the protocol's print stands in for its dialog.
        await page.evaluate(() => {
            window.prints = 0;
            window.print = () => { window.prints++; };
        });
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('dialog[open]') && window.prints > 0);
        await nextFrame(page);
        assert.equal(await page.evaluate(() => window.prints), 1, 'the print dialog asked for once');
        for (const caption of ['方眼', 'angle']) await mouseClick(page, await controlCentre(page, caption));
        const redB = firstCanvasProbe([255, 0, 0], 100, 450, 250, 560);
        await mouseDrag(page, Array.from({ length: 21 }, (_, i) => canvasPoint(layout, 150 + i * 12.5, 500)));
        await nextFrame(page);
        const screen = await screenshot(page);
        // Once a name is given, a clear brings back the canvas as it was printed.
        assert.deepEqual(pixel(screen, canvasDesign.x + redB.x, canvasDesign.y + redB.y), [255, 0, 0], 'the sector B had at the print');
        const paper = await page.evaluate(() => {
            const canvas = document.querySelector('#printPage svg svg');
            const labels = [...document.querySelectorAll('#gamen .label')].filter((e) => !e.hidden).map((e) => {
                const r = e.getBoundingClientRect();
                return [r.left, r.top, r.right, r.bottom];
            });
            return {
                ground: canvas.querySelector('rect').getAttribute('fill'),
                paths: [...canvas.querySelectorAll('path')].map((p) => [p.getAttribute('fill'), p.getAttribute('d')]),
                labels,
            };
        });
        const session = await cdp(page);
        await session.send('Emulation.setScriptExecutionDisabled', { value: true });
        const pdf = await printToPdf(page);
        await session.send('Emulation.setScriptExecutionDisabled', { value: false });
        const info = pdfInfo(pdf);
        assert.equal(info.pages, 1);
        assert.ok(info.width > info.height, 'landscape');
        const text = pdfText(pdf);
        assert.match(text, /星形の先端の角/);
        assert.match(text, /名前：山田花子/);
        const image = pdfPixels(pdf, 300);
        const board = boardOnPaper(image);
        const k = board.width / 917;
        assert.ok(Math.abs(board.height / 687 - k) < 0.002 * k, `the board ${board.width} × ${board.height} pixels`);
        const margin = 10 / 25.4 * 300;
        for (const side of ['left', 'right', 'top', 'bottom']) assert.ok(board[side] >= margin, `${side} margin ${board[side]} pixels`);
        assert.ok(Math.abs(board.left - board.right) <= 2 && Math.abs(board.top - board.bottom) <= 2, `centred: ${JSON.stringify(board)}`);
        const check = canvasOnPaper(image, board.left + canvasDesign.x * k, board.top + canvasDesign.y * k, k, screen, paper);
        if (check.count) keep('print-300dpi', image);
        assert.equal(check.count, 0, `${check.count} page pixels not their canvas pixel's colour: ${check.first.join('; ')}`);
        // The grid's lines and what lies next to them are left out.
        assert.ok(check.compared > canvasDesign.width * canvasDesign.height * 0.7, `${check.compared} canvas pixels compared`);
        assert.ok(check.lines > 1000, `${check.lines} pixels of the sides compared`);
        await page.close();
    });

    // Played on the page through its real input: mouse events at the canvas
    // pixels' centres and clicks at the controls' centres.
    test('the scripted lesson gives the native core\'s image after every step', ready, async () => {
        const steps = lessonSteps();
        const hashes = replay(lessonFile);
        assert.equal(hashes.length, steps.length, 'a hash for every step');
        const { page, layout } = await openBoard();
        const kinds = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' };
        for (const [i, step] of steps.entries()) {
            const [what, ...args] = step.trim().split(/\s+/);
            if (what === 'click') await mouseClick(page, designCentre(args[0], layout));
            else if (kinds[what]) await mouseEvent(page, kinds[what], canvasPoint(layout, +args[1], +args[2]), { button: mouseButtons[args[0]] });
            else throw new Error(`the lesson's step ${step} has no input here`);
            await expectImage(page, hashes[i], `step ${i + 1}, ${step}`);
        }
        await page.close();
    });
});

// A script of the replay tool's mouse steps played through the protocol's
// real mouse events, a button pressed or let go while others are held as
// such (a press of the right button during a left drag: 'mousePressed' with
// the right button, both held); a click at a control's centre.
async function playMouse(page, layout, step, state) {
    const [what, ...args] = step.trim().split(/\s+/);
    if (what === 'click') return mouseClick(page, designCentre(args[0], layout));
    const at = canvasPoint(layout, +args[1], +args[2]);
    const code = +args[0];
    if (what === 'down') state.held |= code;
    if (what === 'up') state.held &= ~code;
    const first = [1, 2, 4].find((b) => state.held & b);
    const button = what === 'move' ? mouseButtons[first] ?? 'none' : mouseButtons[code];
    const type = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' }[what];
    if (!type) throw new Error(`no mouse step ${step}`);
    await mouseEvent(page, type, at, { button, held: state.held });
}

describe('presses and releases, as the desktop\'s board hears them', () => {
    // Each step's image is the native core's after the same script: a
    // second button is a press or a release of its own, never a move.
    const chords = [
        {
            name: 'a right press in a left drag clears the trail; its release ends the drag',
            steps: ['click Check3', 'down 1 410 105', 'move 1 430 125', 'move 1 450 145', 'down 2 450 145', 'move 3 470 165', 'up 2 470 165',
                'move 1 500 200', 'up 1 500 200'],
        },
        {
            name: 'a left release while the right button is held ends the drag',
            steps: ['down 1 410 105', 'move 1 430 125', 'down 2 430 125', 'up 1 430 125', 'move 2 470 165', 'up 2 470 165'],
        },
        {
            name: 'a middle press in a drag keeps it; its release ends it',
            steps: ['down 1 410 105', 'move 1 430 125', 'down 4 430 125', 'move 5 450 145', 'up 4 450 145', 'move 1 480 175', 'up 1 480 175'],
        },
        {
            name: 'in memo mode a right press clears the stroke, which goes on until the right release',
            steps: ['click Command3', 'down 1 100 300', 'move 1 200 300', 'down 2 200 300', 'move 3 250 350', 'up 2 250 350', 'move 1 300 300',
                'up 1 300 300'],
        },
        {
            name: 'in line mode a right press clears the canvas and its release finishes the line there',
            steps: ['click Command3', 'down 1 100 500', 'move 1 300 500', 'up 1 300 500', 'click Command5', 'down 1 100 100', 'move 1 200 150',
                'down 2 200 150', 'move 3 300 200', 'up 2 300 200', 'move 1 400 400', 'up 1 400 400'],
            // On the line as the right release finished it, and on the line the left release would have made.
            line: { on: [250, 175], off: [375, 375] },
        },
    ];
    for (const { name, steps, line } of chords) {
        test(`a second button: ${name}`, ready, async () => {
            const hashes = replay(steps);
            const { page, layout } = await openBoard();
            const state = { held: 0 };
            for (const [i, step] of steps.entries()) {
                await playMouse(page, layout, step, state);
                await expectImage(page, hashes[i], `step ${i + 1}, ${step}`);
            }
            if (line) {
                const [onX, onY] = canvasPoint(layout, ...line.on).map(Math.floor);
                const [offX, offY] = canvasPoint(layout, ...line.off).map(Math.floor);
                const image = await waitForScreenshot(page, (image) => same(pixel(image, onX, onY), [255, 255, 255]), { what: 'the line to the right release' });
                assert.deepEqual(pixel(image, offX, offY), [0, 128, 0], 'no line on to the left release');
            }
            await page.close();
        });
    }

    // A drag of A, a stroke or a line, then whatever takes the press away,
    // then moves with the left button still held: the press ended where the
    // board last heard of the mouse, as a release there would have.
    const otherTab = async (page) => {
        const other = await page.browser().newPage();
        await page.waitForFunction(() => document.visibilityState === 'hidden');
        await other.close();
        await page.bringToFront();
        await page.waitForFunction(() => document.visibilityState === 'visible');
    };
    const ways = {
        'the capture lost': {
            act: (page) => page.evaluate(() => {
                const gamen = document.getElementById('gamen');
                for (let id = 0; id < 100; id++) if (gamen.hasPointerCapture(id)) gamen.releasePointerCapture(id);
            }),
        },
        'a move with no button held': { steps: ['move 0 460 160'], native: ['up 1 460 160', 'move 0 460 160'] },
        'the tab hidden': { act: otherTab },
        'the window left': { act: (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur'))) },
    };
    const modes = { drag: [], memo: ['click Command3'], line: ['click Command5'] };
    const ends = [
        ...Object.keys(ways).map((way) => ({ way, mode: 'drag' })),
        { way: 'the tab hidden', mode: 'memo' },
        { way: 'the capture lost', mode: 'line' },
    ];
    for (const { way, mode } of ends) {
        test(`a press that never ends: ${way}, in ${mode} mode`, ready, async () => {
            const { act, steps = [], native = ['up 1 450 145'] } = ways[way];
            const before = [...modes[mode], 'down 1 410 105', 'move 1 430 125', 'move 1 450 145'];
            const after = ['move 1 480 185', 'move 1 500 205'];
            const hashes = replay([...before, ...native, ...after, 'up 1 500 205']);
            const { page, layout } = await openBoard();
            const state = { held: 0 };
            for (const step of before) await playMouse(page, layout, step, state);
            await act?.(page);
            for (const step of steps) await playMouse(page, layout, step, { held: 0 });
            for (const step of after) await playMouse(page, layout, step, state);
            await expectImage(page, hashes[before.length + native.length + after.length - 1], `the moves after ${way}`);
            // The line was finished then: its slot is taken before the left button is let go.
            if (mode === 'line') await expectShown(page, (page) => isChecked(page, 'Check1_0'), true, 'the line\'s slot');
            await playMouse(page, layout, 'up 1 500 205', state);
            await expectImage(page, hashes.at(-1), 'the release');
            await page.close();
        });
    }

    test('a press that never ends: a finger\'s capture lost', ready, async () => {
        const hashes = replay(['finger-down 0 410 105', 'finger-move 0 430 125', 'finger-up 0 430 125']);
        const { page, layout } = await openBoard({ touch: true });
        const finger = (x, y) => [{ id: 0, ...Object.fromEntries(['x', 'y'].map((k, i) => [k, canvasPoint(layout, x, y)[i]])) }];
        await touch(page, 'touchStart', finger(410, 105));
        await touch(page, 'touchMove', finger(430, 125));
        await ways['the capture lost'].act(page);
        await touch(page, 'touchMove', finger(480, 185));
        await touch(page, 'touchMove', finger(500, 205));
        await expectImage(page, hashes[1], 'the moves after the capture was lost');
        await touch(page, 'touchEnd', []);
        await expectImage(page, hashes[2], 'the finger lifted');
        await page.close();
    });
});

describe('the name dialog', () => {
    // However it is asked for, and whatever is pressed while it is open,
    // there is one dialog, under the title of what it asks for, and one name
    // gives one print.
    const askings = [
        { name: '印刷, then Ctrl+S and Ctrl+P while it is open', open: 'click', more: ['KeyS', 'KeyP'], title: '印刷' },
        { name: 'Ctrl+S, then Ctrl+S again while it is open', open: 'KeyS', more: ['KeyS'], title: 'PDFとして保存' },
        { name: 'Ctrl+S, then Ctrl+P while it is open', open: 'KeyS', more: ['KeyP'], title: 'PDFとして保存' },
        { name: 'Ctrl+P, as 印刷 asks', open: 'KeyP', more: ['KeyP'], title: '印刷' },
    ];
    const withControl = async (page, key) => {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    };
    for (const { name, open, more, title } of askings) {
        test(`one dialog at a time and one print per name: ${name}`, ready, async () => {
            const { page } = await openBoard();
            await page.evaluate(() => {
                window.prints = 0;
                window.print = () => { window.prints++; };
            });
            if (open === 'click') await mouseClick(page, await controlCentre(page, '印刷'));
            else await withControl(page, open);
            await page.waitForSelector('dialog[open] input', { timeout: 5000 }).catch(() => assert.fail('no name dialog'));
            for (const key of more) await withControl(page, key);
            await nextFrame(page);
            const dialogs = () => page.$$eval('dialog', (all) => all.map((d) => d.querySelector('h1')?.textContent));
            assert.deepEqual(await dialogs(), [title]);
            await page.keyboard.type('山田花子');
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => window.prints > 0, { timeout: 5000 }).catch(() => assert.fail('nothing was printed'));
            await nextFrame(page);
            assert.equal(await page.evaluate(() => window.prints), 1, 'one print');
            assert.deepEqual(await dialogs(), [], 'no dialog stays');
            await page.close();
        });
    }
});

describe('work not lost by accident', () => {
    test('no overscroll gesture acts on the page: no pull to refresh, no swipe back', ready, async () => {
        const { page } = await openBoard();
        const behaviour = await page.evaluate(() => [document.documentElement, document.body].map((e) => {
            const style = getComputedStyle(e);
            return [style.overscrollBehaviorX, style.overscrollBehaviorY];
        }));
        assert.deepEqual(behaviour, [['none', 'none'], ['none', 'none']]);
        await page.close();
    });

    // Where the board fits (s ≥ 0.5) the page is the viewport and nothing
    // scrolls; below, it is as large as the board, never a pixel more.
    const sizes = [
        { name: '917 × 687', width: 917, height: 687, ratio: 1 },
        { name: '1920 × 1080', width: 1920, height: 1080, ratio: 1 },
        { name: '1366 × 768 at ratio 1.25', width: 1366, height: 768, ratio: 1.25 },
        { name: '600 × 450', width: 600, height: 450, ratio: 1 },
        // 687 times the scale 728 / 687 is a little more than 728.
        { name: '1280 × 728', width: 1280, height: 728, ratio: 1 },
        // Below half size the board is 459 × 344; a scroll bar one way (where
        // the browser's bars take room) leaves the other way as it fits.
        { name: '390 × 844, below half size', width: 390, height: 844, ratio: 1, board: [459, 344] },
        { name: '400 × 600, below half size', width: 400, height: 600, ratio: 1, board: [459, 344] },
        { name: '300 × 300, below half size both ways', width: 300, height: 300, ratio: 1, board: [459, 344] },
    ];
    for (const { name, width, height, ratio, board } of sizes) {
        test(`the page is no larger than it needs: ${name}`, ready, async () => {
            const { page } = await openBoard({ width, height, ratio });
            const scrolled = await page.evaluate(() => {
                const page = document.scrollingElement;
                const size = [page.scrollWidth, page.scrollHeight];
                scrollTo({ left: 5000, top: 5000, behavior: 'instant' });
                return { size, client: [page.clientWidth, page.clientHeight], viewport: [innerWidth, innerHeight], at: [scrollX, scrollY] };
            });
            assert.deepEqual(scrolled.viewport, [width, height]);
            if (!board) {
                assert.deepEqual(scrolled.size, [width, height], 'the page\'s scroll size');
                assert.deepEqual(scrolled.at, [0, 0], 'nothing scrolls');
            } else {
                // As far as the board reaches past what the bars leave of the window, no further.
                const reach = [0, 1].map((i) => Math.max(0, board[i] - scrolled.client[i]));
                assert.deepEqual(scrolled.at, reach, `how far the page scrolls (the bars leave ${scrolled.client.join(' × ')})`);
            }
            await page.close();
        });
    }

    // Reloaded after what it names: the browser's question, or none.
    const goings = [
        { name: 'a fresh board', asks: false },
        { name: 'a drag', asks: true, steps: ['down 1 410 105', 'move 1 450 145', 'up 1 450 145'] },
        { name: 'a drag, then 初期画面', asks: false, steps: ['down 1 410 105', 'move 1 450 145', 'up 1 450 145', 'click Command1'] },
        { name: 'angle ticked', asks: true, steps: ['click Check2_0'] },
        { name: 'a thick pen\'s stroke', asks: true, steps: ['click Command3', 'click Option1_4', 'down 1 100 300', 'move 1 200 300', 'up 1 200 300'] },
        {
            name: 'a thick pen\'s stroke, then 初期画面', asks: false,
            steps: ['click Command3', 'click Option1_4', 'down 1 100 300', 'move 1 200 300', 'up 1 200 300', 'click Command1'],
        },
        { name: 'a line, then its box unticked and 直線 off', asks: false, steps: ['click Command5', 'down 1 100 100', 'move 1 200 200', 'up 1 200 200', 'click Check1_0', 'click Command5'] },
        { name: 'a print, then 初期画面', asks: true, print: true, steps: ['click Command1'] },
    ];
    for (const { name, asks, steps = [], print } of goings) {
        test(`leaving the page after ${name} ${asks ? 'asks the browser\'s question' : 'asks nothing'}`, ready, async () => {
            const { page, layout } = await openBoard();
            if (print) {
                await page.evaluate(() => { window.print = () => {}; });
                await mouseClick(page, designCentre('Command6'));
                await page.waitForSelector('dialog[open] input');
                await page.keyboard.type('山田花子');
                await page.keyboard.press('Enter');
                await page.waitForFunction(() => !document.querySelector('dialog[open]'));
            }
            const state = { held: 0 };
            for (const step of steps) await playMouse(page, layout, step, state);
            await nextFrame(page);
            const asked = [];
            page.on('dialog', (dialog) => {
                asked.push(dialog.type());
                dialog.accept();
            });
            await page.reload({ waitUntil: 'load' });
            await page.waitForFunction(() => globalThis.quintoraBoard);
            assert.deepEqual(asked, asks ? ['beforeunload'] : []);
            await page.close();
        });
    }

    test('終了 after a drag closes the tab and asks nothing', ready, async () => {
        const session = await browser.target().createCDPSession();
        // An address of its own, so that no other tab of the board is taken for it.
        const url = `${boardUrl}#ended`;
        await session.send('Target.createTarget', { url });
        const page = await (await browser.waitForTarget((t) => t.url() === url)).page();
        await setViewport(page, design.width, design.height);
        await page.waitForFunction(() => globalThis.quintoraBoard);
        const layout = layoutFor(design.width, design.height);
        await mouseDrag(page, [canvasPoint(layout, 400, 100), canvasPoint(layout, 450, 150)]);
        const asked = [];
        page.on('dialog', (dialog) => {
            asked.push(dialog.type());
            dialog.accept();
        });
        const closed = new Promise((resolve) => page.once('close', resolve));
        await mouseClick(page, designCentre('Command2'));
        await closed;
        assert.deepEqual(asked, []);
        await session.detach();
    });
});
