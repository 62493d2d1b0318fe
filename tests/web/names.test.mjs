// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A name too long for the canvas, cut with "…" between whole characters on
// the screen and on the print page alike: never inside a surrogate pair, nor
// between a base and the mark or selector that belongs to it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mouseClick, nextFrame, openPage, startBrowser } from './lib/browser.mjs';
import { boardUrl, designCentre, noBoard, ready } from './lib/board.mjs';

let browser;
before(async () => {
    if (noBoard) return;
    browser = await startBrowser();
});
after(async () => {
    await browser?.close();
});

const Caption = '名前：';

// The name as the screen and the print page show it.
async function shownName(name) {
    const page = await openPage(browser, boardUrl, { width: 917, height: 687 });
    await page.waitForFunction(() => globalThis.quintoraBoard);
    await mouseClick(page, designCentre('Command6'));
    await page.waitForSelector('dialog[open] input');
    await page.evaluate((name) => {
        window.prints = 0;
        window.print = () => { window.prints++; };
        document.querySelector('dialog[open] input').value = name;
    }, name);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]') && window.prints > 0);
    await nextFrame(page);
    const shown = await page.evaluate((caption) => ({
        screen: [...document.querySelectorAll('#gamen .label')].find((e) => e.textContent.startsWith(caption))?.textContent,
        paper: [...document.querySelectorAll('#printPage text')].find((e) => e.textContent.startsWith(caption))?.textContent,
    }), Caption);
    await page.close();
    return shown;
}

describe('the name cut at the canvas edge', () => {
    const names = [
        { name: 'outside the BMP', prefix: '', unit: '𠮷' },
        { name: 'outside the BMP, after one letter', prefix: 'a', unit: '𠮷' },
        { name: 'a combining mark', prefix: '', unit: 'か\u3099' },
        { name: 'a combining mark, after one letter', prefix: 'a', unit: 'か\u3099' },
        { name: 'a variation selector', prefix: '', unit: '葛\u{E0100}' },
        { name: 'a variation selector, after two letters', prefix: 'ab', unit: '葛\u{E0100}' },
    ];
    for (const { name, prefix, unit } of names) {
        test(`between whole characters, on screen and on paper: ${name}`, ready, async () => {
            const given = prefix + unit.repeat(200);
            const shown = await shownName(given);
            for (const where of ['screen', 'paper']) {
                const text = shown[where];
                assert.ok(text?.endsWith('…'), `${where}: cut with "…"`);
                const kept = text.slice(Caption.length, -1);
                assert.ok(kept.length > prefix.length && given.startsWith(kept), `${where}: the name's beginning`);
                assert.equal((kept.length - prefix.length) % unit.length, 0, `${where} ends inside a character: ${JSON.stringify(kept.slice(-3))}`);
            }
            // One rule: the same cut on both.
            assert.equal(shown.screen, shown.paper);
        });
    }
});
