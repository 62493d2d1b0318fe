// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Firefox ESR as one of the engines the page is tried in, headless,
// driven by puppeteer-core over WebDriver BiDi: input as the protocol's
// pointer and key actions, pixels from its screenshots, paper from its print.
import { rmSync } from 'node:fs';
import { startFirefox } from './firefox.mjs';
import { decodePng } from './png.mjs';
import { PuppeteerTab } from './puppeteer-tab.mjs';

// Paper sizes in centimetres, as the protocol takes them. The margins are
// Firefox's own default of half an inch, for which the page's @page margins
// stand where it has them, as with "Default" margins in its dialog.
const papers = { A4: [21.0, 29.7], Letter: [21.59, 27.94] };
const defaultMargin = 1.27;

const pointer = { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' } };
const buttonNumbers = { left: 0, middle: 1, right: 2 };

class Tab extends PuppeteerTab {
    constructor(page) {
        super(page);
        this.context = page.mainFrame().browsingContext;
        this.at = null;
    }

    async screenshot() {
        return decodePng(Buffer.from(await this.page.screenshot({ type: 'png' })));
    }

    // The protocol's pointer actions take whole CSS pixels and keep the
    // buttons held; a press or release elsewhere than the last move moves
    // there first, in the same sequence, as a real mouse would.
    async mouse(type, [x, y], { button = 'left' } = {}) {
        const to = [Math.floor(x), Math.floor(y)];
        const actions = [];
        if (type === 'move' || !this.at || this.at[0] !== to[0] || this.at[1] !== to[1]) {
            actions.push({ type: 'pointerMove', x: to[0], y: to[1], origin: 'viewport' });
        }
        if (type === 'down') actions.push({ type: 'pointerDown', button: buttonNumbers[button] });
        if (type === 'up') actions.push({ type: 'pointerUp', button: buttonNumbers[button] });
        this.at = to;
        await this.context.performActions([{ ...pointer, actions }]);
    }

    // Fingers as touch pointers of their own, each its own input source;
    // `fingers` are those down after the event, each { id, x, y } in CSS
    // pixels. 'start' puts the new ones down, 'move' moves them all at once,
    // 'end' lifts those no longer listed.
    async touch(type, fingers) {
        this.fingers ??= new Map();
        const source = (id, actions) => ({ type: 'pointer', id: `finger${id}`, parameters: { pointerType: 'touch' }, actions });
        const sources = [];
        if (type === 'end') {
            const kept = new Set(fingers.map((f) => f.id));
            for (const id of [...this.fingers.keys()].filter((id) => !kept.has(id))) {
                sources.push(source(id, [{ type: 'pointerUp', button: 0 }]));
                this.fingers.delete(id);
            }
        } else {
            for (const { id, x, y } of fingers) {
                const move = { type: 'pointerMove', x: Math.floor(x), y: Math.floor(y), origin: 'viewport' };
                if (!this.fingers.has(id)) sources.push(source(id, [move, { type: 'pointerDown', button: 0 }]));
                else if (type === 'move') sources.push(source(id, [move]));
                this.fingers.set(id, true);
            }
        }
        if (sources.length) await this.context.performActions(sources);
    }

    // Printed to PDF as Firefox's print dialog would by default: portrait
    // paper of this size, its default margins, the page shrunk to fit its
    // width, no backgrounds.
    async pdf({ paper = 'A4' } = {}) {
        const [width, height] = papers[paper];
        const margin = defaultMargin;
        const data = await this.context.print({
            background: false,
            margin: { top: margin, bottom: margin, left: margin, right: margin },
            orientation: 'portrait',
            page: { width, height },
            shrinkToFit: true,
        });
        return Buffer.from(data, 'base64');
    }

    // The protocol's emulated network, for the tab's own requests: the
    // browser's update check of a service worker still goes out.
    offline(on) {
        return this.page.setOfflineMode(on);
    }
}

// The ratio is the protocol's device pixel ratio for each tab, which Firefox
// lays out and paints in device pixels, as on a screen of that ratio.
export async function start() {
    const browser = await startFirefox();
    return {
        name: 'firefox',
        cannot: {
            manifest: 'Firefox on Linux installs no web app, and WebDriver BiDi has no command to read a web app manifest',
        },
        async open(url, { width = 917, height = 687, ratio = 1 } = {}) {
            const tab = new Tab(await browser.newPage());
            await tab.page.setViewport({ width, height, deviceScaleFactor: ratio });
            await tab.page.goto(url, { waitUntil: 'load' });
            return tab;
        },
        // The profile goes even where the browser did not end as asked.
        async close() {
            const args = browser.process()?.spawnargs ?? [];
            const profile = args[args.indexOf('--profile') + 1];
            try {
                await browser.close();
            } finally {
                if (args.includes('--profile') && profile) rmSync(profile, { recursive: true, force: true });
            }
        },
    };
}
