// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the page: the tools' on states, one
// announcement for a held arrow key, and the axe-core rules at every state
// a lesson passes through.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { mouseClick, nextFrame, openPage, startBrowser } from './lib/browser.mjs';
import { boardUrl, designCaption, designRect, layoutFor, noBoard, ready } from './lib/board.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
    if (noBoard) return;
    browser = await startBrowser();
});
after(async () => {
    await browser?.close();
});

async function openBoard() {
    const page = await openPage(browser, boardUrl, { width: 917, height: 687 });
    await page.waitForFunction(() => globalThis.quintoraBoard);
    return page;
}

function centre(name) {
    const layout = layoutFor(917, 687);
    const r = designRect(name);
    return [layout.left + (r.x + r.width / 2) * layout.scale, layout.top + (r.y + r.height / 2) * layout.scale];
}

const pressed = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('button')]
    .filter((b) => b.hasAttribute('aria-pressed')).map((b) => [b.textContent, b.getAttribute('aria-pressed')])));

// Every announcement the live region is given from now on.
const listen = (page) => page.evaluate(() => {
    window.said = [];
    new MutationObserver((records) => {
        for (const node of records.flatMap((r) => [...r.addedNodes])) if (node.textContent) window.said.push(node.textContent);
    }).observe(document.getElementById('announcement'), { childList: true, characterData: true, subtree: true });
});

describe('what a screen reader hears', () => {
    test('メモ, 直線 and 方眼 say whether they are on, and no other button says so', ready, async () => {
        const page = await openBoard();
        const steps = [
            { click: null, want: { 'メモ': 'false', '方眼': 'false', '直線': 'false' } },
            { click: 'Command3', want: { 'メモ': 'true', '方眼': 'false', '直線': 'false' } },
            { click: 'Command5', want: { 'メモ': 'false', '方眼': 'false', '直線': 'true' } },
            { click: 'Command4', want: { 'メモ': 'false', '方眼': 'true', '直線': 'true' } },
            { click: 'Command1', want: { 'メモ': 'false', '方眼': 'false', '直線': 'false' } },
        ];
        for (const { click, want } of steps) {
            if (click) await mouseClick(page, centre(click));
            await nextFrame(page);
            assert.deepEqual(await pressed(page), want, `after ${click ?? 'load'}`);
        }
        await page.close();
    });

    test('an arrow key held for 30 repeats is announced once, at its release', ready, async () => {
        const page = await openBoard();
        await mouseClick(page, centre('Check2_0'));
        for (let i = 0; i < 40 && await page.evaluate(() => document.activeElement?.id) !== 'gamen'; i++) await page.keyboard.press('Tab');
        await page.keyboard.press('KeyC');
        await page.waitForFunction(() => document.getElementById('announcement').textContent.startsWith('Ｃ'));
        await listen(page);
        // A second down of a held key is sent as the key's repeat.
        for (let i = 0; i <= 30; i++) await page.keyboard.down('ArrowDown');
        await nextFrame(page);
        await nextFrame(page);
        const whileHeld = await page.evaluate(() => window.said.length);
        await page.keyboard.up('ArrowDown');
        await page.waitForFunction(() => window.said.length > 0, { timeout: 5000 }).catch(() => assert.fail('nothing was announced'));
        await nextFrame(page);
        assert.equal(whileHeld, 0, 'announcements while the key was held');
        assert.deepEqual(await page.evaluate(() => window.said), ['Ｃ 29°']);
        await page.close();
    });
});

// The angle rows' captions take the colours of their tips' sectors, as on
// the desktop, where the pupils match a row to its tip: the yellow of ∠Ａ＝
// and the magenta of ∠Ｃ＝ stand out less from the light green than the
// contrast rule asks. That rule is heard for every other text.
const sectorCaptions = [0, 1, 2, 3, 4].map((k) => designCaption(`Label3_${k}`));

// The rules axe-core checks, on the page as it stands: none may be broken.
async function violations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async (sectorCaptions) => {
        const result = await globalThis.axe.run(document);
        return result.violations.map((v) => {
            const nodes = v.nodes.filter((n) => v.id !== 'color-contrast'
                || !sectorCaptions.includes(document.querySelector(n.target.join(' '))?.textContent));
            return nodes.length ? `${v.id}: ${nodes.map((n) => n.target.join(' ')).join(', ')}` : null;
        }).filter((v) => v);
    }, sectorCaptions);
}

describe('the axe-core rules', () => {
    const states = [
        { name: 'at start', reach: async () => {} },
        {
            name: 'with the angle rows shown',
            reach: async (page) => {
                for (const box of ['Check2_0', 'Check2_1']) await mouseClick(page, centre(box));
            },
        },
        {
            name: 'with the name dialog open',
            reach: async (page) => {
                await mouseClick(page, centre('Command6'));
                await page.waitForSelector('dialog[open] input');
            },
        },
        {
            name: 'after 終了',
            reach: async (page) => {
                await mouseClick(page, centre('Command2'));
                await page.waitForFunction(() => document.querySelector('[role=alert]')?.textContent.includes('終了しました'));
            },
        },
    ];
    for (const { name, reach } of states) {
        test(`no violation ${name}`, ready, async () => {
            const page = await openBoard();
            await reach(page);
            await nextFrame(page);
            assert.deepEqual(await violations(page), []);
            await page.close();
        });
    }
});
