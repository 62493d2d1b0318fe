// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What a tab of the engines driven by puppeteer-core (Chromium over its
// DevTools protocol, Firefox over WebDriver BiDi) does alike: the page's
// console errors, scripts, keys, going to a page and closing. Each engine's
// tab adds its own mouse, fingers, pixels and paper.
export class PuppeteerTab {
    constructor(page) {
        this.page = page;
        this.consoleErrors = [];
        page.on('console', (message) => {
            if (message.type() === 'error') this.consoleErrors.push(message.text());
        });
        page.on('pageerror', (error) => this.consoleErrors.push(String(error?.message ?? error)));
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    key(key) {
        return this.page.keyboard.press(key);
    }

    keyDown(key) {
        return this.page.keyboard.down(key);
    }

    keyUp(key) {
        return this.page.keyboard.up(key);
    }

    type(text) {
        return this.page.keyboard.type(text);
    }

    reload() {
        return this.leave(() => this.page.reload({ waitUntil: 'load' }));
    }

    goto(url) {
        return this.leave(() => this.page.goto(url, { waitUntil: 'load' }));
    }

    // The question a page may ask before it is left is answered yes, as by
    // a pupil who means to go; only while this tab is made to go.
    async leave(go) {
        const yes = (dialog) => dialog.type() === 'beforeunload' && dialog.accept();
        this.page.on('dialog', yes);
        try {
            await go();
        } finally {
            this.page.off('dialog', yes);
        }
    }

    close() {
        return this.page.close();
    }
}
