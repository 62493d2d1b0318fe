// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium as one of the engines the page is tried in, over the
// DevTools protocol (browser.mjs): its input events, its screenshots and its
// print to PDF.
import { cdp, enableTouch, screenshot, setViewport, startBrowser, touch } from './browser.mjs';
import { PuppeteerTab } from './puppeteer-tab.mjs';

const kinds = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' };
const buttonBits = { left: 1, right: 2, middle: 4 };

// Paper sizes in inches, as the protocol takes them.
const papers = { A4: [8.27, 11.69], Letter: [8.5, 11] };

class Tab extends PuppeteerTab {
    constructor(page) {
        super(page);
        this.held = new Set();
    }

    screenshot() {
        return screenshot(this.page);
    }

    // The protocol has each event say every button held after it, and for a
    // move the one it is dragged with.
    async mouse(type, point, { button = 'left' } = {}) {
        if (type === 'down') this.held.add(button);
        if (type === 'up') this.held.delete(button);
        const shown = type === 'move' ? ([...this.held][0] ?? 'none') : button;
        const mask = [...this.held].reduce((bits, b) => bits | buttonBits[b], 0);
        await (await cdp(this.page)).send('Input.dispatchMouseEvent', {
            type: kinds[type], x: point[0], y: point[1], button: shown, buttons: mask, clickCount: type === 'move' ? 0 : 1,
        });
    }

    // Fingers through the protocol's touch events, which list the fingers
    // down after each; the page is told of a touch screen at the first.
    async touch(type, fingers) {
        if (!this.touchScreen) {
            await enableTouch(this.page);
            this.touchScreen = true;
        }
        await touch(this.page, { start: 'touchStart', move: 'touchMove', end: 'touchEnd' }[type], fingers);
    }

    // Printed to PDF as the print dialog would by default: portrait paper of
    // this size, the browser's own margins, the size the page's style asks
    // for where it asks for one, no backgrounds.
    async pdf({ paper = 'A4' } = {}) {
        const [paperWidth, paperHeight] = papers[paper];
        const { data } = await (await cdp(this.page)).send('Page.printToPDF', {
            paperWidth, paperHeight, preferCSSPageSize: true, printBackground: false,
        });
        return Buffer.from(data, 'base64');
    }

    // Emulated for the page and for its workers.
    offline(on) {
        return this.page.setOfflineMode(on);
    }

    // The web app manifest as the browser has read it for this page.
    async manifest() {
        const session = await cdp(this.page);
        const { url, errors, manifest } = await session.send('Page.getAppManifest');
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        return {
            url, errors, installabilityErrors,
            name: manifest.name, startUrl: manifest.startUrl, scope: manifest.scope,
            icons: manifest.icons.map((icon) => ({ url: icon.url, sizes: icon.sizes, type: icon.type })),
        };
    }
}

// A whole ratio is emulated on the same device pixels a screen of that ratio
// has; the browser is started at a fractional one, as on such a screen.
export async function start({ ratio } = {}) {
    const browser = await startBrowser({ ratio });
    return {
        name: 'chromium',
        cannot: {},
        async open(url, { width = 917, height = 687, ratio = 1 } = {}) {
            // Heard from before the page loads, so that its start is heard too.
            const tab = new Tab(await browser.newPage());
            await setViewport(tab.page, width, height, ratio);
            await tab.page.goto(url, { waitUntil: 'load' });
            return tab;
        },
        close: () => browser.close(),
    };
}
