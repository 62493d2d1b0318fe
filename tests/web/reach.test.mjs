// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's page where a class's devices differ from a desktop's browser:
// Windows' high contrast (forced colours), a browser that cannot start the
// board or refuses to compile it on the main thread, a phone held upright.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cdp, mouseEvent, nextFrame, openPage, screenshot, startBrowser, waitForScreenshot } from './lib/browser.mjs';
import {
    boardUrl, canvasBox, canvasPoint, compareWithDesktop, describe as account, designRect, desktopScreenshot, layoutFor,
    noBoard, ready, sectorProbe,
} from './lib/board.mjs';
import { encodePng, pixel } from './lib/png.mjs';

const probe = sectorProbe();
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

let browser;
before(async () => {
    if (!noBoard) browser = await startBrowser();
});
after(async () => {
    await browser?.close();
});

// QUINTORA_WEB_SHOTS names a folder for the pictures of a failing comparison.
function keep(name, image) {
    const dir = process.env.QUINTORA_WEB_SHOTS;
    if (!dir || !image) return;
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, `${name}.png`), encodePng(image));
}

// The board at a viewport size, once its canvas shows the sector at A.
async function openBoard({ width = 917, height = 687, ratio = 1, touch = false } = {}) {
    const page = await openPage(browser, boardUrl, { width, height, ratio, touch });
    const layout = layoutFor(width, height);
    const [x, y] = canvasPoint(layout, probe.x, probe.y).map((v) => Math.floor(v * ratio));
    await waitForScreenshot(page, (image) => same(pixel(image, x, y), [255, 255, 0]), { what: 'the sector at A' });
    return { page, layout };
}

// A control's centre in the design, in CSS pixels at s = 1.
function designCentre(name) {
    const r = designRect(name);
    return [r.x + r.width / 2, r.y + r.height / 2];
}

// A click, the pointer then taken away, so that no control shows it over it.
async function click(page, name) {
    const at = designCentre(name);
    await mouseEvent(page, 'mouseMoved', at, { button: 'none' });
    await mouseEvent(page, 'mousePressed', at);
    await mouseEvent(page, 'mouseReleased', at);
    await mouseEvent(page, 'mouseMoved', [460, 684], { button: 'none' });
}

// A control found at its design place at s = 1: a button, or the input of
// a check box or an option button.
async function control(page, name) {
    const { x, y } = designRect(name);
    return page.evaluateHandle(([x, y]) => [...document.querySelectorAll('button, input')].find((e) => {
        const r = (e.labels?.[0] ?? e).getBoundingClientRect();
        return Math.round(r.x) === x && Math.round(r.y) === y;
    }), [x, y]);
}

// An element's box in whole CSS pixels; with `text`, its text's box.
function boxOf(handle, text = false) {
    return handle.evaluate((e, text) => {
        const range = document.createRange();
        range.selectNodeContents(e);
        const r = text ? range.getBoundingClientRect() : e.getBoundingClientRect();
        return { x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height) };
    }, text);
}

// How many pixels of the box differ between two screenshots: of the box
// grown by `ring` on every side, the box itself left out, when a ring is
// asked for, or of the box shrunk by `inset`.
function differing(a, b, box, { ring = 0, inset = 0 } = {}) {
    let n = 0;
    for (let y = box.y - ring + inset; y < box.y + box.height + ring - inset; y++) {
        for (let x = box.x - ring + inset; x < box.x + box.width + ring - inset; x++) {
            const inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            if (ring && inside) continue;
            if (!same(pixel(a, x, y), pixel(b, x, y))) n++;
        }
    }
    return n;
}

// Windows' high contrast as Chromium emulates it: the system's colours, of
// a light or a dark theme, in place of the page's.
async function forceColours(page, scheme) {
    await (await cdp(page)).send('Emulation.setEmulatedMedia', {
        features: [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: scheme }],
    });
    await nextFrame(page);
}

// A system colour as the page paints it on its Canvas (the browser's own
// Highlight may be translucent).
const systemColour = (page, name) => page.evaluate((name) => {
    const rgba = (colour) => {
        const e = document.createElement('div');
        e.style.color = colour;
        document.body.append(e);
        const [r, g, b, a = 1] = getComputedStyle(e).color.match(/[\d.]+/g).map(Number);
        e.remove();
        return [r, g, b, a];
    };
    const [colour, canvas] = [rgba(name), rgba('Canvas')];
    return [0, 1, 2].map((i) => Math.round(colour[i] * colour[3] + canvas[i] * (1 - colour[3])));
}, name);

describe('under forced colours', () => {
    // Each state against the other, in the control's own box: the tick and
    // the dot inside the mark's edge, the grey of a disabled mark, a mode's
    // face, the focus ring around the box.
    const mark = { inset: 3 };
    const states = [
        { name: 'angle ticked, and not', control: 'Check2_0', where: mark, change: (page) => click(page, 'Check2_0') },
        { name: 'nonClear ticked, and not', control: 'Check3', where: mark, change: (page) => click(page, 'Check3') },
        {
            name: 'the chosen pen, and another', control: 'Option1_1', where: mark,
            setup: (page) => click(page, 'Command3'), change: (page) => click(page, 'Option1_1'),
        },
        { name: 'a pen enabled, and disabled', control: 'Option1_1', change: (page) => click(page, 'Command3') },
        { name: 'メモ on, and off', control: 'Command3', change: (page) => click(page, 'Command3'), mode: true },
        { name: '直線 on, and off', control: 'Command5', change: (page) => click(page, 'Command5'), mode: true },
        { name: '方眼 on, and off', control: 'Command4', change: (page) => click(page, 'Command4'), mode: true },
        {
            name: 'the focus on a check box, and not', control: 'Check2_1', where: { ring: 4 },
            // The focus, from the keyboard, on the control before it.
            setup: async (page) => {
                await page.keyboard.press('Tab');
                await (await control(page, 'Check2_0')).focus();
            },
            change: (page) => page.keyboard.press('Tab'),
        },
        {
            name: 'the focus in the name field, and not', where: { ring: 4 },
            setup: async (page) => {
                await click(page, 'Command6');
                await page.waitForSelector('dialog[open] input');
            },
            box: async (page) => boxOf(await page.$('dialog[open] input')),
            change: (page) => page.keyboard.press('Tab'),
        },
    ];
    for (const scheme of ['light', 'dark']) {
        for (const state of states) {
            test(`${state.name}, in the system's ${scheme} colours`, ready, async () => {
                const { page } = await openBoard();
                await forceColours(page, scheme);
                await state.setup?.(page);
                // The mark of a check box or an option button, or the button.
                const box = await (state.box?.(page) ?? boxOf(await control(page, state.control)));
                await nextFrame(page);
                const before = await screenshot(page);
                await state.change(page);
                let after;
                await waitForScreenshot(page, (image) => {
                    after = image;
                    return differing(before, image, box, state.where) >= 8;
                }, { timeout: 5000, what: `${state.name} apart` }).catch(() => {
                    const what = state.control ?? 'the field';
                    keep(`forced-${scheme}-${what}-before`, before);
                    keep(`forced-${scheme}-${what}-after`, after);
                    assert.fail(`${differing(before, after, box, state.where)} pixels of ${what}'s box tell the two states apart`);
                });
                if (state.mode) {
                    // The button's own face, clear of its caption, in the system's Highlight.
                    const face = pixel(after, box.x + 3, box.y + (box.height >> 1)), want = await systemColour(page, 'Highlight');
                    const near = (c) => c.every((v, i) => Math.abs(v - want[i]) <= 1);
                    assert.ok(near(face), `the face of the mode that is on is ${face}, not Highlight ${want}`);
                    // And its caption readable on it: the face between the glyphs, their ink apart from it.
                    const text = await boxOf(await control(page, state.control), true);
                    let between = 0, ink = 0;
                    for (let y = text.y; y < text.y + text.height; y++) {
                        for (let x = text.x; x < text.x + text.width; x++) {
                            const c = pixel(after, x, y);
                            if (near(c)) between++;
                            else if (c.some((v, i) => Math.abs(v - want[i]) > 96)) ink++;
                        }
                    }
                    assert.ok(between > text.width * text.height / 8 && ink >= 20,
                        `the caption: ${between} pixels of the face and ${ink} of ink in its ${text.width} × ${text.height} box`);
                }
                await page.close();
            });
        }
    }

    test('the canvas stays as it is, and the angle rows\' captions keep their sectors\' colours', ready, async () => {
        const { page } = await openBoard();
        await forceColours(page, 'dark');
        const box = await canvasBox(page);
        let result;
        await waitForScreenshot(page, (image) => {
            result = compareWithDesktop(image, Math.round(box.x), Math.round(box.y), desktopScreenshot());
            return !result.differing.length && !result.misplaced.length;
        }, { timeout: 5000, what: 'the desktop\'s canvas' }).catch((error) => {
            keep('forced-canvas', error.image);
            assert.fail(account(result));
        });
        await click(page, 'Check2_0');
        await nextFrame(page);
        const image = await screenshot(page);
        const colours = { Label3_0: [192, 192, 0], Label3_1: [255, 0, 0], Label3_2: [255, 0, 255], Label3_3: [0, 0, 255], Label3_4: [0, 128, 0] };
        for (const [name, colour] of Object.entries(colours)) {
            const r = designRect(name);
            let n = 0;
            for (let y = r.y; y < r.y + r.height; y++) for (let x = r.x; x < r.x + r.width; x++) n += same(pixel(image, x, y), colour);
            assert.ok(n >= 20, `${name}'s caption has ${n} pixels of its colour ${colour}`);
        }
        await page.close();
    });
});

// The message where the board cannot start: in Japanese and English, with
// what happened and what to do, in place of a blank page.
describe('where the board cannot start', () => {
    const cases = [
        { name: 'no WebAssembly', before: 'delete window.WebAssembly;', says: ['WebAssembly が使えません', 'cannot run WebAssembly'] },
        {
            name: 'an exception as it starts',
            before: 'HTMLCanvasElement.prototype.getContext = () => { throw new Error("no canvas for you"); };',
            says: ['起動中にエラー', 'An error stopped the board', 'no canvas for you'],
        },
        { name: 'JavaScript off', scriptsOff: true, says: ['JavaScript がオフ', 'JavaScript is turned off'] },
        {
            name: 'a WebAssembly that never finishes starting',
            before: 'globalThis.quintoraStartLimit = 300; WebAssembly.instantiate = () => new Promise(() => {});',
            says: ['起動中にエラー', 'An error stopped the board', 'did not start within 0.3 s'],
        },
    ];
    const always = ['盤を表示できません', 'ブラウザーを更新するか、別のブラウザー', 'The board cannot be shown', 'update this browser or use another one'];
    for (const { name, before, scriptsOff, says } of cases) {
        test(`the page says so: ${name}`, ready, async () => {
            const page = await browser.newPage();
            const session = await cdp(page);
            await session.send('Emulation.setDeviceMetricsOverride', { width: 917, height: 687, deviceScaleFactor: 1, mobile: false });
            if (before) await page.evaluateOnNewDocument(before);
            if (scriptsOff) await session.send('Emulation.setScriptExecutionDisabled', { value: true });
            await page.goto(boardUrl, { waitUntil: 'load' });
            // Where scripts run, the message comes once the start has failed.
            if (!scriptsOff) {
                await page.waitForFunction((t) => document.body.innerText.includes(t), { timeout: 5000 }, always[0]).catch(() => {});
            }
            // Read through the protocol, which a page without scripts still answers.
            const { result } = await session.send('Runtime.evaluate', { expression: 'document.body.innerText', returnByValue: true });
            const text = result.value ?? '';
            for (const t of [...always, ...says]) assert.ok(text.includes(t), `"${t}" is not shown; the page shows: ${JSON.stringify(text.slice(0, 300))}`);
            // Text in dark ink stands on the screen: not a blank page, green or white.
            const image = await screenshot(page);
            let ink = 0;
            for (let y = 0; y < image.height; y++) for (let x = 0; x < image.width; x++) ink += pixel(image, x, y).every((v) => v < 80);
            assert.ok(ink > 1000, `${ink} dark pixels on the screen`);
            await page.close();
        });
    }

    // Chromium before 115 refuses to compile or instantiate a module of more
    // than 4 KB on the main thread, as these constructors do here.
    const oldChromium = `(() => {
        const sizes = new WeakMap(), compile = WebAssembly.compile;
        const refuse = () => { throw new RangeError('WebAssembly.Compile is disallowed on the main thread, if the buffer size is larger than 4KB'); };
        window.refused = 0;
        WebAssembly.compile = async (bytes) => {
            const module = await compile(bytes);
            sizes.set(module, bytes.byteLength);
            return module;
        };
        WebAssembly.Module = new Proxy(WebAssembly.Module, {
            construct(real, [bytes, ...rest]) {
                if (bytes.byteLength > 4096) { window.refused++; refuse(); }
                const module = new real(bytes, ...rest);
                sizes.set(module, bytes.byteLength);
                return module;
            },
        });
        WebAssembly.Instance = new Proxy(WebAssembly.Instance, {
            construct(real, args) {
                if (!(sizes.get(args[0]) <= 4096)) { window.refused++; refuse(); }
                return new real(...args);
            },
        });
    })();`;

    test('the board starts where the module may not be compiled on the main thread, as in Chromium before 115', ready, async () => {
        const page = await browser.newPage();
        await (await cdp(page)).send('Emulation.setDeviceMetricsOverride', { width: 917, height: 687, deviceScaleFactor: 1, mobile: false });
        await page.evaluateOnNewDocument(oldChromium);
        await page.goto(boardUrl, { waitUntil: 'load' });
        const [x, y] = canvasPoint(layoutFor(917, 687), probe.x, probe.y).map(Math.floor);
        await waitForScreenshot(page, (image) => same(pixel(image, x, y), [255, 255, 0]), { timeout: 10_000, what: 'the sector at A' })
            .catch(async () => assert.fail(`no board; ${await page.evaluate(() => window.refused)} constructions refused`));
        assert.equal(await page.evaluate(() => window.refused), 0, 'nothing compiled on the main thread');
        assert.ok(await page.evaluate(() => globalThis.quintoraBoard?.imageHash()), 'the board runs');
        await page.close();
    });

    // An error before the board's own script, here in the script that adds
    // the page's faces: the board starts all the same, in the fallback faces.
    test('the board that starts after an earlier error is shown, not the message', ready, async () => {
        const page = await browser.newPage();
        await (await cdp(page)).send('Emulation.setDeviceMetricsOverride', { width: 917, height: 687, deviceScaleFactor: 1, mobile: false });
        await page.evaluateOnNewDocument('window.FontFace = function () { throw new Error("no faces"); };');
        await page.goto(boardUrl, { waitUntil: 'load' });
        await page.waitForFunction(() => globalThis.quintoraBoard, { timeout: 5000 });
        const [x, y] = canvasPoint(layoutFor(917, 687), probe.x, probe.y).map(Math.floor);
        await waitForScreenshot(page, (image) => same(pixel(image, x, y), [255, 255, 0]), { timeout: 5000, what: 'the sector at A' });
        assert.ok(!(await page.evaluate(() => document.body.innerText)).includes('盤を表示できません'), 'no message');
        await page.close();
    });
});

// The core is made asynchronously, here slowly, over frames; meanwhile no
// frame may show a board without its canvas or its controls' states.
test('every frame that shows the board shows it whole, however long the core takes to start', ready, async () => {
    const page = await browser.newPage();
    await (await cdp(page)).send('Emulation.setDeviceMetricsOverride', { width: 917, height: 687, deviceScaleFactor: 1, mobile: false });
    await page.evaluateOnNewDocument(`(() => {
        window.seen = [];
        const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
        const instantiate = WebAssembly.instantiate, compile = WebAssembly.compile;
        const late = (promise) => promise.then(async (result) => {
            for (let i = 0; i < 3; i++) await frame();
            return result;
        });
        WebAssembly.instantiate = (...args) => late(instantiate(...args));
        WebAssembly.compile = (...args) => late(compile(...args));
        const look = () => {
            const board = document.getElementById('board');
            if (board?.childElementCount && getComputedStyle(board).visibility === 'visible')
                window.seen.push({ canvas: !!board.querySelector('canvas'), disabled: board.querySelectorAll('input:disabled').length });
            if (!globalThis.quintoraBoard || window.seen.length < 2) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    })();`);
    await page.goto(boardUrl, { waitUntil: 'load' });
    await page.waitForFunction(() => window.seen.length >= 2);
    const seen = await page.evaluate(() => window.seen);
    // At load every option button is disabled.
    assert.deepEqual(seen.filter((f) => !f.canvas || f.disabled < 16), [], 'frames with the board not yet whole');
    await page.close();
});

// On a phone held upright the board is at half size and cut at its right;
// turned, it would fit. The bar says so there, and only there.
describe('a phone held upright', () => {
    const turnText = '横向きにすると盤全体が表示されます';
    const hint = (page) => page.evaluate(() => {
        const bar = [...document.querySelectorAll('[role=status]')].find((e) => e.checkVisibility() && e.textContent);
        if (!bar) return null;
        const r = bar.getBoundingClientRect();
        const controls = [...document.querySelectorAll('#board button, #board input, #board .label, #gamen')].filter((e) => e.checkVisibility());
        return {
            text: bar.textContent,
            fontPixels: parseFloat(getComputedStyle(bar).fontSize),
            height: r.height,
            bottom: r.bottom,
            boardTop: Math.min(...controls.map((e) => e.getBoundingClientRect().top)),
        };
    });
    const viewports = [
        { name: 'a phone upright, 390 × 844', width: 390, height: 844, ratio: 3, touch: true, shown: true },
        { name: 'the phone turned, 844 × 390', width: 844, height: 390, ratio: 3, touch: true, shown: false },
        { name: 'an iPad upright, 768 × 1024, where the board fits', width: 768, height: 1024, ratio: 2, touch: true, shown: false },
        { name: 'the design size, 917 × 687, with a mouse', width: 917, height: 687, ratio: 1, touch: false, shown: false },
        { name: 'a desktop window as narrow as the phone, with a mouse', width: 390, height: 844, ratio: 1, touch: false, shown: false },
    ];
    for (const { name, shown, ...size } of viewports) {
        test(`the bar to turn it ${shown ? 'shows' : 'does not show'}: ${name}`, ready, async () => {
            const { page } = await openBoard(size);
            const got = await hint(page);
            if (!shown) {
                assert.equal(got, null);
            } else {
                assert.equal(got?.text, turnText);
                assert.ok(got.fontPixels >= 16 && got.height >= got.fontPixels, `its text ${got.fontPixels} px high, the bar ${got.height}`);
                assert.ok(got.bottom <= got.boardTop, `the bar ends at ${got.bottom}, the board starts at ${got.boardTop}`);
            }
            await page.close();
        });
    }

    // A phone's browser lays the page out as wide as the board it cuts; the
    // bar's text stays in the middle of the screen, not of the page.
    test('the bar\'s text is centred on the screen in a phone\'s mobile layout', ready, async () => {
        const { page } = await openBoard({ width: 390, height: 844, ratio: 3, touch: true });
        await (await cdp(page)).send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
        await nextFrame(page);
        const got = await page.evaluate(() => {
            const bar = [...document.querySelectorAll('[role=status]')].find((e) => e.checkVisibility() && e.textContent);
            const range = document.createRange();
            range.selectNodeContents(bar);
            const text = range.getBoundingClientRect(), screen = visualViewport;
            return { text: (text.left + text.right) / 2, screen: screen.offsetLeft + screen.width / 2, width: screen.width, page: innerWidth };
        });
        assert.ok(Math.abs(got.text - got.screen) < 1, `the text's middle at ${got.text}, the screen's at ${got.screen} (${JSON.stringify(got)})`);
        await page.close();
    });

    test('the bar goes once the phone is turned, and comes back upright', ready, async () => {
        const { page } = await openBoard({ width: 390, height: 844, ratio: 3, touch: true });
        assert.equal((await hint(page))?.text, turnText, 'upright');
        const turn = async (width, height) => {
            await (await cdp(page)).send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3, mobile: false });
            await page.waitForFunction((w) => innerWidth === w, {}, width);
            await nextFrame(page);
        };
        await turn(844, 390);
        assert.equal(await hint(page), null, 'turned');
        await turn(390, 844);
        assert.equal((await hint(page))?.text, turnText, 'upright again');
        await page.close();
    });
});
