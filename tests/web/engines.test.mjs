// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The page in every browser engine a class may have: Chromium, Firefox and
// WebKit (Safari's engine), each driven through its own protocol by a module
// lib/engine-<name>.mjs, and each held to the same screens and images.
// QUINTORA_WEB_ENGINES names the engines to run (all three by default).
//
// An engine module exports `start({ ratio } = {})`, which gives an Engine:
//   name                 'chromium' | 'firefox' | 'webkit'
//   cannot               { capability: 'why the driver cannot, as a sentence' }
//                        for 'touch', 'print', 'consoleErrors', 'ratio',
//                        'fractionalRatio' (a ratio such as 1.25), 'offline',
//                        'manifest'; a test that needs one of them is skipped
//                        with that reason
//   open(url, { width = 917, height = 687, ratio = 1 })
//                        a fresh tab, that many CSS pixels at that device
//                        pixel ratio, at url and loaded; `start({ ratio })`
//                        starts a browser for a ratio the engine's own cannot be
//   close()              ends the browser and all it started
// and a Tab:
//   evaluate(fn, ...args)  fn's source run in the page, JSON in and out,
//                          a promise awaited
//   screenshot()           the viewport in device pixels, { width, height, data }
//                          as decodePng gives it
//   mouse(type, [x, y], { button = 'left' })
//                          one real mouse event, 'down' | 'move' | 'up', at
//                          CSS pixels of the viewport; the driver keeps the
//                          buttons held
//   key(key), keyDown(key), keyUp(key)
//                          real keys by KeyboardEvent.key names
//   type(text)             text typed into the focused element
//   touch(type, fingers)   (capability 'touch') real touch input: 'start' puts
//                          down the fingers not yet down, 'move' moves them
//                          all at once, 'end' lifts those not listed;
//                          fingers are those down after it, { id, x, y } in
//                          CSS pixels of the viewport
//   reload(), goto(url)    the page loaded again, or the tab at url, and
//                          loaded; a page's question before it is left
//                          (beforeunload) is answered yes
//   offline(on)            (capability 'offline') the network emulated
//                          offline for the tab, or back
//   manifest()             (capability 'manifest') the web app manifest as
//                          the browser has read it for the page: { url,
//                          errors, installabilityErrors, name, startUrl,
//                          scope, icons: [{ url, sizes, type }] }
//   consoleErrors          the console errors and uncaught exceptions so far
//   pdf({ paper = 'A4' })  (capability 'print') the page printed to PDF with
//                          the browser's default settings on that paper ('A4'
//                          or 'Letter'): portrait, its own margins, the size
//                          the page's style asks for where it honours one;
//                          a Buffer
//   close()
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
    boardFile, boardUrl, canvasBox, canvasDesign, canvasPoint, compareWithDesktop, describe as account, designCentre,
    desktopAfterDrag, desktopScreenshot, keep, layoutFor, lessonFile, lessonSteps, mouseButtons, noBoard, replay, sectorProbe,
} from './lib/board.mjs';
import { boardOnPaper, pdfInfo, pdfPixels, pdfText } from './lib/pdf.mjs';
import { pixel } from './lib/png.mjs';
import { expectImage, mouseClick, mouseDrag, nextFrame, waitForScreenshot, waitInPage } from './lib/tab.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const fixture = (name) => pathToFileURL(join(here, 'fixtures', name)).href;
const engineNames = ['chromium', 'firefox', 'webkit'];
const chosen = (process.env.QUINTORA_WEB_ENGINES ?? engineNames.join(' ')).split(/[\s,]+/).filter(Boolean);

const yellow = [255, 255, 0];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const probe = sectorProbe();

// The board in a fresh tab, once its canvas shows the sector at A.
async function openBoard(engine, { width = 917, height = 687, ratio = 1 } = {}) {
    const tab = await engine.open(boardUrl, { width, height, ratio });
    const layout = layoutFor(width, height);
    const [x, y] = canvasPoint(layout, probe.x, probe.y).map((v) => Math.floor(v * ratio));
    await waitForScreenshot(tab, (image) => same(pixel(image, x, y), yellow), { what: 'the sector at A' });
    return { tab, layout };
}

// Waits until the canvas compares as the desktop's, and so Chromium's, does;
// fails with an account.
async function expectDesktopCanvas(tab, name, desktop, moved) {
    const box = await canvasBox(tab);
    let result;
    try {
        await waitForScreenshot(tab, (image) => {
            result = compareWithDesktop(image, Math.round(box.x), Math.round(box.y), desktop, moved);
            return !result.differing.length && !result.misplaced.length;
        });
    } catch (error) {
        keep(name, error.image);
        assert.fail(account(result));
    }
}

// The boxes of the labels shown on the canvas, in canvas pixels, rounded out.
const labelBoxes = (tab) => tab.evaluate(() => {
    const canvas = document.getElementById('gamen').getBoundingClientRect();
    return [...document.querySelectorAll('#gamen .label')].filter((e) => !e.hidden).map((e) => {
        const r = e.getBoundingClientRect();
        return [Math.floor(r.left - canvas.left), Math.floor(r.top - canvas.top), Math.ceil(r.right - canvas.left), Math.ceil(r.bottom - canvas.top)];
    });
});

// The canvas's pixels at 917 × 687 and ratio 1, row after row.
function cropCanvas(image) {
    const rows = [];
    for (let y = canvasDesign.y; y < canvasDesign.y + canvasDesign.height; y++) {
        const at = (y * image.width + canvasDesign.x) * 4;
        rows.push(Buffer.from(image.data.subarray(at, at + canvasDesign.width * 4)));
    }
    return Buffer.concat(rows);
}

async function tabToTheCanvas(tab) {
    for (let i = 0; i < 40; i++) {
        if (await tab.evaluate(() => document.activeElement?.id === 'gamen')) return;
        await tab.key('Tab');
    }
    assert.fail('Tab never reached the canvas');
}

// The page's request to print, counted in place of the browser's dialog.
const countPrints = (tab) => tab.evaluate(() => {
    window.prints = 0;
    window.print = () => { window.prints++; };
});

// Gives the name through 印刷's dialog and waits until it is on the board.
async function giveName(tab, name) {
    await mouseClick(tab, designCentre('Command6'));
    await waitInPage(tab, () => document.activeElement === document.querySelector('dialog[open] input'), [], { what: 'the name dialog with its field focused' });
    await tab.type(name);
    await tab.key('Enter');
    await waitInPage(tab, () => !document.querySelector('dialog[open]') && window.prints > 0, [], { what: 'the dialog closed and a print asked for' });
}

// The engines side by side, each its own browser; within one, a test at a time.
describe('in every engine', { concurrency: true }, () => {
    for (const name of engineNames.filter((n) => chosen.includes(n))) {
        const module = join(here, 'lib', `engine-${name}.mjs`);
        const absent = noBoard || (!existsSync(module) && `there is no engine module lib/engine-${name}.mjs`);
        const ready = { skip: absent };
        describe(name, { concurrency: 1 }, () => {
            let engine;
            before(async () => {
                if (absent) return;
                if (!existsSync(boardFile)) throw new Error(`no page at ${boardFile}: scripts/build-web makes it`);
                engine = await (await import(module)).start();
            });
            after(async () => {
                await engine?.close();
            });
            // Inside a test: skipped with the driver's reason where it lacks a capability.
            const lacks = (t, capability) => {
                const reason = engine.cannot[capability];
                if (reason) t.skip(reason);
                return !!reason;
            };

            // The instruments first, on small pages of their own: a test below
        // must not pass because an error went unheard or an input was not
        // the real one.
        test('the tab hears a console error and an uncaught exception', ready, async (t) => {
            if (lacks(t, 'consoleErrors')) return;
            const tab = await engine.open(fixture('errors.html'));
            await waitInPage(tab, () => window.thrown, [], { what: 'the exception thrown' });
            await nextFrame(tab);
            assert.equal(tab.consoleErrors.length, 2, JSON.stringify(tab.consoleErrors));
            assert.match(tab.consoleErrors.join('\n'), /an error on the console/);
            assert.match(tab.consoleErrors.join('\n'), /an uncaught exception/);
            await tab.close();
        });

        // As Pointer Events give a second button pressed during a drag: a
        // move with that button and both held, then a move as it is let go.
        test('the tab\'s mouse: a drag move by move with its button held, a right press and release amid it', ready, async () => {
            const tab = await engine.open(fixture('input.html'));
            await tab.mouse('move', [100, 200]);
            await tab.mouse('down', [100, 200]);
            await tab.mouse('move', [110, 205]);
            await tab.mouse('down', [110, 205], { button: 'right' });
            await tab.mouse('move', [120, 210]);
            await tab.mouse('up', [120, 210], { button: 'right' });
            await tab.mouse('move', [130, 215]);
            await tab.mouse('up', [130, 215]);
            const log = await tab.evaluate(() => window.log);
            const pressed = log.slice(log.findIndex((e) => e.type === 'pointerdown'));
            // WebKit gives a plain move after a second button's change the
            // button 0, not -1; the page reads a move's buttons, not its button.
            const plain = engine.name === 'webkit' ? 0 : -1;
            assert.deepEqual(pressed.map(({ type, x, y, button, buttons, kind }) => [type, x, y, button, buttons, kind]), [
                ['pointerdown', 100, 200, 0, 1, 'mouse'],
                ['pointermove', 110, 205, -1, 1, 'mouse'],
                ['pointermove', 110, 205, 2, 3, 'mouse'],
                ['pointermove', 120, 210, plain, 3, 'mouse'],
                ['pointermove', 120, 210, 2, 1, 'mouse'],
                ['pointermove', 130, 215, plain, 1, 'mouse'],
                ['pointerup', 130, 215, 0, 0, 'mouse'],
            ]);
            await tab.close();
        });

        test('the tab\'s fingers: five touch pointers, each with its own moves', ready, async (t) => {
            if (lacks(t, 'touch')) return;
            const tab = await engine.open(fixture('input.html'));
            const fingers = [0, 1, 2, 3, 4].map((id) => ({ id, x: 100 + id * 120, y: 300 }));
            for (let n = 1; n <= 5; n++) await tab.touch('start', fingers.slice(0, n));
            for (let step = 1; step <= 3; step++) await tab.touch('move', fingers.map((f) => ({ ...f, y: f.y + step * 10 })));
            await tab.touch('end', []);
            const log = await tab.evaluate(() => window.log);
            const ids = [...new Set(log.map((e) => e.id))];
            assert.equal(ids.length, 5);
            assert.ok(log.every((e) => e.kind === 'touch'));
            for (const [k, id] of ids.entries()) {
                const own = log.filter((e) => e.id === id);
                assert.deepEqual(own.map((e) => [e.type, e.x, e.y]), [['pointerdown', 300, 300], ['pointermove', 300, 310], ['pointermove', 300, 320],
                    ['pointermove', 300, 330], ['pointerup', 300, 330]].map(([type, , y]) => [type, 100 + k * 120, y]));
            }
            await tab.close();
        });

        // As a screen of that ratio lays it out: an edge between CSS pixels
        // that falls on a device pixel's edge is hard.
        test('the tab\'s screenshot at ratio 1.25: device pixels, a box between CSS pixels with hard edges', ready, async (t) => {
            if (lacks(t, 'ratio') || lacks(t, 'fractionalRatio')) return;
            const screen = await (await import(module)).start({ ratio: 1.25 });
            try {
                const tab = await screen.open(fixture('input.html'), { ratio: 1.25 });
                const image = await tab.screenshot();
                // 858.75 device pixels high: one engine rounds, another cuts.
                assert.ok(Math.abs(image.width - 917 * 1.25) < 1 && Math.abs(image.height - 687 * 1.25) < 1, `${image.width} × ${image.height}`);
                const red = [255, 0, 0], white = [255, 255, 255];
                // The box covers device pixels 126 to 135 across and 11 to 20 down.
                const expected = [[125, 15, white], [126, 15, red], [135, 15, red], [136, 15, white],
                    [130, 10, white], [130, 11, red], [130, 20, red], [130, 21, white]];
                assert.deepEqual(expected.map(([x, y]) => pixel(image, x, y)), expected.map(([, , c]) => c));
                await tab.close();
            } finally {
                await screen.close();
            }
        });

        test('loads from file:// with no console error', ready, async (t) => {
                if (lacks(t, 'consoleErrors')) return;
                const { tab, layout } = await openBoard(engine);
                // A drag too, so that what the page does on input is heard as well.
                const from = canvasPoint(layout, 400, 100);
                await mouseDrag(tab, [from, [from[0] + 30, from[1] + 40]]);
                await nextFrame(tab);
                assert.deepEqual(tab.consoleErrors, []);
                await tab.close();
            });

            test('its first canvas is Chromium\'s and the desktop\'s, outside the letters\' glyphs', ready, async () => {
                const { tab } = await openBoard(engine);
                const box = await canvasBox(tab);
                assert.deepEqual([box.x, box.y, box.width, box.height],
                    [canvasDesign.x, canvasDesign.y, canvasDesign.width, canvasDesign.height]);
                await expectDesktopCanvas(tab, `${name}-first-canvas`, desktopScreenshot());
                await tab.close();
            });

            test('a mouse drag of B to (400, 500): the native core\'s image, the desktop\'s canvas outside the letters\' glyphs', ready, async () => {
                // Made meanwhile; a failure is told where it is awaited.
                const desktop = desktopAfterDrag([150, 500], [400, 500]);
                desktop.catch(() => {});
                const { tab, layout } = await openBoard(engine);
                // In whole pixels, as the desktop's drag and every driver have them.
                const xs = Array.from({ length: 21 }, (_, i) => 150 + Math.floor(i * 250 / 20));
                await mouseDrag(tab, xs.map((x) => canvasPoint(layout, x, 500)));
                const want = replay(['down 1 150 500', ...xs.slice(1).map((x) => `move 1 ${x} 500`), 'up 1 400 500']);
                await expectImage(tab, want.at(-1), 'after the drag');
                await expectDesktopCanvas(tab, `${name}-after-drag`, await desktop, { 1: [250, 0] });
                await tab.close();
            });

            // C ten times right by one pixel, then down by ten with Shift: the
            // image of the same eleven moves.
            test('the canvas keys: C chosen by its letter, moved by the arrows, let go with Escape', ready, async () => {
                const want = replay(['down 1 600 200', ...Array.from({ length: 10 }, (_, i) => `move 1 ${601 + i} 200`), 'move 1 610 210', 'up 1 610 210']).at(-1);
                const { tab } = await openBoard(engine);
                await tabToTheCanvas(tab);
                await tab.key('c');
                for (let i = 0; i < 10; i++) await tab.key('ArrowRight');
                await tab.keyDown('Shift');
                await tab.key('ArrowDown');
                await tab.keyUp('Shift');
                await expectImage(tab, want, 'after the keys');
                await tab.key('Escape');
                await tab.key('ArrowRight');
                await nextFrame(tab);
                await expectImage(tab, want, 'an arrow after Escape');
                await tab.close();
            });

            test('the name dialog: Enter prints once with the name on the page, Escape prints nothing', ready, async () => {
                const { tab } = await openBoard(engine);
                await countPrints(tab);
                await giveName(tab, '山田花子');
                await nextFrame(tab);
                assert.deepEqual(await tab.evaluate(() => ({
                    prints: window.prints,
                    named: document.getElementById('printPage').textContent.includes('名前：山田花子'),
                })), { prints: 1, named: true });
                await mouseClick(tab, designCentre('Command6'));
                await waitInPage(tab, () => !!document.querySelector('dialog[open]'), [], { what: 'the name dialog again' });
                await tab.key('Escape');
                await waitInPage(tab, () => !document.querySelector('dialog[open]'), [], { what: 'the dialog closed by Escape' });
                await nextFrame(tab);
                assert.equal(await tab.evaluate(() => window.prints), 1, 'no print after Escape');
                await tab.close();
            });

            // A tab with a page before the board in its history, which no engine
            // lets a page close.
            test('終了 in a tab the page cannot close: "終了しました", and a fresh board on request', ready, async () => {
                const { tab, layout } = await openBoard(engine);
                await tab.evaluate(() => history.pushState(null, '', location.href));
                const first = await tab.evaluate(() => globalThis.quintoraBoard.imageHash());
                await mouseDrag(tab, [canvasPoint(layout, 400, 100), canvasPoint(layout, 450, 150)]);
                await mouseClick(tab, designCentre('Command2'));
                await waitInPage(tab, () => document.querySelector('[role=alert]')?.textContent.includes('終了しました'), [], { what: '"終了しました"' });
                assert.equal(await tab.evaluate(() => document.querySelectorAll('canvas').length), 0, 'the board is gone');
                assert.ok(await tab.evaluate(() => document.activeElement.tagName === 'BUTTON' && document.activeElement.checkVisibility()),
                    'a button to start again has the focus');
                await tab.key('Enter');
                await waitInPage(tab, () => !!globalThis.quintoraBoard, [], { timeout: 10_000, what: 'a fresh board' });
                await expectImage(tab, first, 'the fresh board');
                await tab.close();
            });

            // Two fingers on two vertices, moving at once, leave the board as the
        // same moves made one vertex after another with the mouse do.
        test('two fingers drag two vertices at once, as the mouse drags them one after another', ready, async (t) => {
            if (lacks(t, 'touch')) return;
            const steps = 10;
            const moves = { A: [[400, 100], [50, 100]], C: [[600, 200], [-50, 50]] };
            const along = ([[x, y], [dx, dy]], i) => [x + dx * i / steps, y + dy * i / steps];
            const mouse = await openBoard(engine);
            for (const move of Object.values(moves)) {
                await mouseDrag(mouse.tab, Array.from({ length: steps + 1 }, (_, i) => canvasPoint(mouse.layout, ...along(move, i))));
            }
            const want = await mouse.tab.evaluate(() => globalThis.quintoraBoard.imageHash());
            await nextFrame(mouse.tab);
            const shown = cropCanvas(await mouse.tab.screenshot());
            await mouse.tab.close();

            const { tab, layout } = await openBoard(engine);
            const fingers = (i) => Object.values(moves).map((move, id) => {
                const [x, y] = canvasPoint(layout, ...along(move, i));
                return { id, x, y };
            });
            for (let n = 1; n <= 2; n++) await tab.touch('start', fingers(0).slice(0, n));
            for (let i = 1; i <= steps; i++) await tab.touch('move', fingers(i));
            await tab.touch('end', []);
            await expectImage(tab, want, 'after the fingers', 'the mouse drags\' image');
            await waitForScreenshot(tab, (image) => cropCanvas(image).equals(shown), { what: 'the canvas the mouse drags gave' })
                .catch(() => assert.fail('the canvas after the fingers differs from the canvas after the same mouse drags'));
            await tab.close();
        });

        // Every device pixel shows the one canvas pixel it lies in, away from
            // the sides and letters, which are drawn at the screen's resolution.
            test('the canvas pixels are exact 2 × 2 blocks at ratio 2', ready, async (t) => {
                if (lacks(t, 'ratio')) return;
                const first = await openBoard(engine);
                const reference = await first.tab.screenshot();
                await first.tab.close();
                const screen = await (await import(module)).start({ ratio: 2 });
                try {
                    const { tab } = await openBoard(screen, { ratio: 2 });
                    const image = await tab.screenshot();
                    const box = await canvasBox(tab);
                    assert.deepEqual([image.width, image.height, box.backingWidth, box.backingHeight, box.ratio],
                        [1834, 1374, 1612, 1260, 2], 'the screenshot and the backing store in device pixels');
                    const at = (x, y) => pixel(reference, canvasDesign.x + x, canvasDesign.y + y);
                    const nearOverlay = (x, y) => {
                        for (let dy = -3; dy <= 3; dy++) for (let dx = -3; dx <= 3; dx++) {
                            if (same(at(Math.min(805, Math.max(0, x + dx)), Math.min(629, Math.max(0, y + dy))), [255, 255, 255])) return true;
                        }
                        return false;
                    };
                    // A letter's glyph, finer at this ratio, may reach past its ink at ratio 1.
                    const letters = await labelBoxes(tab);
                    const inLetter = (x, y) => letters.some(([l, t, r, b]) => x >= l - 1 && x <= r && y >= t - 1 && y <= b);
                    const wrong = [];
                    for (let y = 0; y < canvasDesign.height; y++) {
                        for (let x = 0; x < canvasDesign.width; x++) {
                            if (nearOverlay(x, y) || inLetter(x, y)) continue;
                            for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
                                const got = pixel(image, 2 * (canvasDesign.x + x) + dx, 2 * (canvasDesign.y + y) + dy);
                                if (!same(got, at(x, y))) wrong.push(`canvas (${x}, ${y}) +${dx},${dy} is ${got}, not ${at(x, y)}`);
                            }
                        }
                    }
                    if (wrong.length) keep(`${name}-blocks-ratio-2`, image);
                    assert.equal(wrong.length, 0, `${wrong.length} device pixels blend or stray: ${wrong.slice(0, 5).join('; ')}`);
                    await tab.close();
                } finally {
                    await screen.close();
                }
            });

            // Played through the engine's real input: the mouse at the canvas
            // pixels and at the controls' centres. After every step the
            // page's canvas view, compiled to WebAssembly, renders the frame
            // as the native view does, at the geometries of the design size,
            // full screen, twice, a corner inside a pixel and reduced.
            test('the scripted lesson gives the native core\'s image and the native view\'s buffer after every step', ready, async () => {
                const steps = lessonSteps();
                const views = [[1, 0], [1080 / 687, 0], [2, 0], [1.25, 0.25], [0.75, 0.5]];
                const hashes = replay(lessonFile);
                assert.equal(hashes.length, steps.length, 'a hash for every step');
                // The pointer goes to a press's place before it presses, and
                // the eraser's ring follows it there.
                const hovered = steps.flatMap((step) => {
                    const [what, , x, y] = step.trim().split(/\s+/);
                    return what === 'down' ? [`move 0 ${x} ${y}`, step] : [step];
                });
                const viewLines = replay(hovered, views).filter((_, i) => !/^move 0 /.test(hovered[i]));
                const lines = hashes.map((hash, i) => [hash, ...viewLines[i].split(' ').slice(1)]);
                const { tab, layout } = await openBoard(engine);
                for (const [i, step] of steps.entries()) {
                    const [what, ...args] = step.trim().split(/\s+/);
                    if (what === 'click') await mouseClick(tab, designCentre(args[0], layout));
                    else if (['down', 'move', 'up'].includes(what)) await tab.mouse(what, canvasPoint(layout, +args[1], +args[2]), { button: mouseButtons[args[0]] });
                    else throw new Error(`the lesson's step ${step} has no input here`);
                    await expectImage(tab, lines[i][0], `step ${i + 1}, ${step}`);
                    const shown = await tab.evaluate((geometries) => geometries.map(([k, phase]) => globalThis.quintoraBoard.viewHash(k, phase)), views);
                    assert.deepEqual(shown, lines[i].slice(1), `the views after step ${i + 1}, ${step}`);
                }
                await tab.close();
            });

            // A button pressed or let go while another is held is a press or
            // a release, whatever the engine reports for the moves around it.
            test('a right press and release amid a left drag and a memo stroke give the native core\'s image', ready, async () => {
                const steps = ['down 1 410 105', 'move 1 430 125', 'down 2 430 125', 'move 3 450 145', 'up 2 450 145', 'move 1 470 165',
                    'up 1 470 165', 'click Command3', 'down 1 100 300', 'move 1 200 300', 'down 2 200 300', 'move 3 250 350', 'up 2 250 350',
                    'move 1 300 300', 'up 1 300 300'];
                const hashes = replay(steps);
                const { tab, layout } = await openBoard(engine);
                for (const [i, step] of steps.entries()) {
                    const [what, ...args] = step.trim().split(/\s+/);
                    if (what === 'click') await mouseClick(tab, designCentre(args[0], layout));
                    else await tab.mouse(what, canvasPoint(layout, +args[1], +args[2]), { button: mouseButtons[args[0]] });
                    await expectImage(tab, hashes[i], `step ${i + 1}, ${step}`);
                }
                await tab.close();
            });

            // The paper as the browser's print dialog gives it unchanged: the page
            // asks for landscape, which an engine that honours it gives on one
            // sheet, the whole board on it with the heading and the name as text.
            for (const paper of ['A4', 'Letter']) {
                test(`the print page with the default settings: one landscape page on ${paper}, the whole board on it`, ready, async (t) => {
                    if (lacks(t, 'print')) return;
                    const { tab } = await openBoard(engine);
                    await countPrints(tab);
                    await giveName(tab, '山田花子');
                    await nextFrame(tab);
                    const pdf = await tab.pdf({ paper });
                    const info = pdfInfo(pdf);
                    assert.equal(info.pages, 1, 'one page');
                    assert.ok(info.width > info.height, `landscape: ${info.width} × ${info.height} points`);
                    expectWholeBoard(pdf, info);
                    await tab.close();
                });
            }

            // As where @page { size } is not known (Safari before 18.2): the
            // paper as the settings give it, portrait.
            test('where the page size is not honoured, the whole board still prints on one sheet', ready, async (t) => {
                if (lacks(t, 'print')) return;
                const { tab } = await openBoard(engine);
                await countPrints(tab);
                await giveName(tab, '山田花子');
                await tab.evaluate(() => {
                    const style = document.createElement('style');
                    style.textContent = '@page { size: auto; }';
                    document.head.append(style);
                });
                await nextFrame(tab);
                const pdf = await tab.pdf({ paper: 'A4' });
                const info = pdfInfo(pdf);
                assert.equal(info.pages, 1, 'one page');
                assert.ok(info.width < info.height, `portrait: ${info.width} × ${info.height} points`);
                expectWholeBoard(pdf, info);
                await tab.close();
            });
        });
    }
});

// The heading and the name as text on the page, and the board whole within
// the paper: its light green on every side of it, in the design's proportions.
function expectWholeBoard(pdf, info) {
    const text = pdfText(pdf);
    assert.match(text, /星形の先端の角/);
    assert.match(text, /名前：山田花子/);
    const dpi = 100;
    const board = boardOnPaper(pdfPixels(pdf, dpi));
    const k = board.width / 917;
    assert.ok(Math.abs(board.height / 687 - k) < 0.01 * k, `the board ${board.width} × ${board.height} pixels`);
    // The page's 10 mm margins, or the browser's own where they are wider.
    const margin = 10 / 25.4 * dpi - 1;
    for (const side of ['left', 'right', 'top', 'bottom']) assert.ok(board[side] >= margin, `${side} margin ${board[side]} pixels`);
    assert.ok(Math.abs(board.left - board.right) <= 2 && Math.abs(board.top - board.bottom) <= 2, `centred: ${JSON.stringify(board)}`);
    // As large as the paper allows, less margins of half an inch at most.
    const widest = 2 * 0.5 * dpi + 2;
    assert.ok(Math.min(board.left + board.right, board.top + board.bottom) <= widest, `the board fills the paper one way: ${JSON.stringify(board)}`);
}
