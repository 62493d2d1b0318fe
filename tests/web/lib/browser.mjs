// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The system's Chromium, headless, driven over the DevTools protocol. Input
// goes through the protocol's own input events, so the page gets what a
// real mouse, finger or pen would give it, and pixels come from the
// browser's screenshot of what it shows.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

// QUINTORA_CHROMIUM names another browser; otherwise `chromium` on PATH.
export function chromiumPath() {
    if (process.env.QUINTORA_CHROMIUM) return process.env.QUINTORA_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        const candidate = join(dir, 'chromium');
        if (dir && existsSync(candidate)) return candidate;
    }
    throw new Error('no chromium on PATH: scripts/deps.sh installs it');
}

export const chromiumFlags = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--mute-audio',
    // A page in a browser with no window is not put to sleep as a hidden one.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
];

// Starts a fresh browser with a profile of its own, which goes when it closes.
// With a ratio it runs as on a screen of that many device pixels a CSS
// pixel: pages are laid out in device pixels, as a real screen has them. The
// protocol's emulated ratio instead lays a page out in whole CSS pixels and
// scales the result, which at a fractional ratio no screen does.
export async function startBrowser({ args = [], ratio } = {}) {
    const flags = [...chromiumFlags, ...args];
    if (ratio) flags.push(`--force-device-scale-factor=${ratio}`);
    // Its sandbox refuses to run as root.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        ignoreDefaultArgs: true,
        args: flags,
        pipe: true,
        defaultViewport: null,
        protocolTimeout: 120_000,
    });
    browser.screenRatio = ratio;
    return browser;
}

// The browser's process and every process below it.
export function processTree(rootPid) {
    const children = new Map();
    for (const line of execFileSync('ps', ['-e', '-o', 'pid=,ppid='], { encoding: 'utf8' }).trim().split('\n')) {
        const [pid, ppid] = line.trim().split(/\s+/).map(Number);
        if (!children.has(ppid)) children.set(ppid, []);
        children.get(ppid).push(pid);
    }
    const tree = [];
    for (let todo = [rootPid]; todo.length;) {
        const pid = todo.pop();
        tree.push(pid);
        todo.push(...(children.get(pid) ?? []));
    }
    return tree;
}

const sessions = new WeakMap();

// One protocol session per page, for what the driver has no call of its own for.
export async function cdp(page) {
    if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
    return sessions.get(page);
}

// A new tab of the given size, recording every request it makes.
export async function openPage(browser, url, { width = 917, height = 687, ratio = 1, touch = false } = {}) {
    const page = await browser.newPage();
    page.requests = [];
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        page.requests.push(request.url());
        request.continue();
    });
    await setViewport(page, width, height, ratio, touch);
    await page.goto(url, { waitUntil: 'load' });
    return page;
}

// Set through the same session that takes the screenshots: the browser
// keeps a screenshot's scale to the session that asked for the ratio. The
// ratio of the browser's own screen is kept, not emulated.
export async function setViewport(page, width, height, ratio = 1, touch = false) {
    const session = await cdp(page);
    const own = page.browser().screenRatio;
    await session.send('Emulation.setDeviceMetricsOverride', {
        width, height, deviceScaleFactor: own && ratio === own ? 0 : ratio, mobile: false,
    });
    if (touch) await enableTouch(page);
}

// Waits for the next frame of the page, so that what it drew is shown.
export function nextFrame(page) {
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// What the tab shows, in device pixels.
export async function screenshot(page) {
    const { data } = await (await cdp(page)).send('Page.captureScreenshot', { format: 'png' });
    return decodePng(Buffer.from(data, 'base64'));
}

// Screenshots, one each frame, until one satisfies the condition.
export async function waitForScreenshot(page, condition, { timeout = 20_000, what = 'what was waited for' } = {}) {
    const end = Date.now() + timeout;
    let image;
    for (;;) {
        image = await screenshot(page);
        if (condition(image)) return image;
        if (Date.now() > end) {
            const error = new Error(`the page never showed ${what}`);
            error.image = image;
            throw error;
        }
        await nextFrame(page);
    }
}

const buttons = { none: 0, left: 1, right: 2, middle: 4 };

// One real mouse event: mousePressed, mouseMoved or mouseReleased, with this
// button pressed, held or released ('none' for a move with none held). `held`
// gives the buttons held after it, as the protocol's mask (1 left, 2 right,
// 4 middle), where others are held too.
export async function mouseEvent(page, type, [x, y], { button = 'left', modifiers = 0, held } = {}) {
    await (await cdp(page)).send('Input.dispatchMouseEvent', {
        type, x, y, modifiers, button,
        buttons: held ?? (type === 'mouseReleased' ? 0 : buttons[button]), clickCount: type === 'mouseMoved' ? 0 : 1,
    });
}

// A press, moves and a release, each a real mouse event; places in CSS pixels.
export async function mouseDrag(page, points, { button = 'left', modifiers = 0 } = {}) {
    await mouseEvent(page, 'mouseMoved', points[0], { button: 'none', modifiers });
    await mouseEvent(page, 'mousePressed', points[0], { button, modifiers });
    for (const point of points.slice(1)) await mouseEvent(page, 'mouseMoved', point, { button, modifiers });
    await mouseEvent(page, 'mouseReleased', points.at(-1), { button, modifiers });
}

export async function mouseClick(page, [x, y], options) {
    await mouseDrag(page, [[x, y]], options);
}

// Touch as a touch screen with up to this many fingers gives it.
export async function enableTouch(page, maxTouchPoints = 5) {
    await (await cdp(page)).send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints });
}

// One touch event: type touchStart, touchMove, touchEnd or touchCancel, with
// the fingers that are down after it, each { id, x, y } in CSS pixels.
export async function touch(page, type, fingers) {
    await (await cdp(page)).send('Input.dispatchTouchEvent', {
        type,
        touchPoints: fingers.map(({ id, x, y }) => ({ id, x, y, radiusX: 1, radiusY: 1, force: 1 })),
    });
}

// The page as its print gives it, in the page size its style asks for.
export async function printToPdf(page) {
    const { data } = await (await cdp(page)).send('Page.printToPDF', {
        preferCSSPageSize: true,
        printBackground: true,
    });
    return Buffer.from(data, 'base64');
}
