// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The system's Firefox ESR, headless, driven over WebDriver BiDi. It has no
// DevTools protocol: input goes through BiDi's input actions (the driver's
// `page.mouse`), the viewport through the driver's own call.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

// QUINTORA_FIREFOX names another browser; otherwise `firefox-esr` on PATH.
export function firefoxPath() {
    if (process.env.QUINTORA_FIREFOX) return process.env.QUINTORA_FIREFOX;
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        const candidate = join(dir, 'firefox-esr');
        if (dir && existsSync(candidate)) return candidate;
    }
    throw new Error('no firefox-esr on PATH: Debian\'s firefox-esr package has it');
}

// A fresh browser with a profile of its own, which goes when it closes.
export function startFirefox() {
    return puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: firefoxPath(),
        headless: true,
        defaultViewport: null,
        protocolTimeout: 120_000,
    });
}
