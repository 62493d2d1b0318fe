// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's one interface to the core: what the page decodes of the core's
// records, read back through the page, equals what the native core holds
// after the same steps: every label's whole text (empty, outside the BMP,
// mixed widths) and the printed canvas's squares, lines and ring.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mouseClick, mouseEvent, nextFrame, openPage, startBrowser } from './lib/browser.mjs';
import { boardUrl, canvasPoint, designCentre, layoutFor, lessonSteps, mouseButtons, noBoard, ready, replay } from './lib/board.mjs';

let browser;
before(async () => {
    if (noBoard) return;
    browser = await startBrowser();
});
after(async () => {
    await browser?.close();
});

// The native core's board at the end of the script, as the page should have it.
function nativeBoard(steps) {
    const board = { labels: {}, ground: null, blocks: [], lines: [], circles: [] };
    const colour = (hex) => `#${hex}`;
    for (const line of replay(steps.length ? steps : ['# nothing'], [], ['--board'])) {
        const [what, ...rest] = line.split(' ');
        const n = rest.map(Number);
        if (what === 'label') {
            const text = line.slice('label '.length);
            const tab = text.indexOf('\t');
            board.labels[text.slice(0, tab)] = text.slice(tab + 1);
        } else if (what === 'ground') {
            board.ground = colour(rest[0]);
        } else if (what === 'block') {
            board.blocks.push({ colour: colour(rest[0]), x: n[1], y: n[2], width: n[3], height: n[4] });
        } else if (what === 'line') {
            board.lines.push({ x1: n[0], y1: n[1], x2: n[2], y2: n[3], width: n[4], colour: colour(rest[5]) });
        } else if (what === 'circle') {
            board.circles.push({ cx: n[0], cy: n[1], r: n[2], width: n[3], colour: colour(rest[4]) });
        }
    }
    return board;
}

// The script's steps through the page's real input; a name through the dialog.
async function play(page, steps) {
    const layout = layoutFor(917, 687);
    const kinds = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' };
    for (const step of steps) {
        const [what, ...args] = step.split(' ');
        if (what === 'click') {
            await mouseClick(page, designCentre(args[0], layout));
        } else if (what === 'name') {
            await page.waitForSelector('dialog[open] input');
            await page.evaluate((name) => {
                window.print = () => {};
                document.querySelector('dialog[open] input').value = name;
            }, step.slice('name '.length));
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => !document.querySelector('dialog[open]'));
        } else {
            const button = args[0] === '0' ? 'none' : mouseButtons[args[0]];
            await mouseEvent(page, kinds[what], canvasPoint(layout, +args[1], +args[2]), { button });
        }
    }
    await nextFrame(page);
}

describe('the page decodes the core\'s records as the core holds them', () => {
    const cases = [
        { name: 'at start, the name\'s label empty', steps: [] },
        {
            name: 'drags, a memo stroke and a name outside the BMP with a tab and an accent',
            steps: [...lessonSteps().slice(0, 18), 'click Command6', 'name 𠮷野\té さん'],
        },
        { name: 'the eraser\'s ring under the pointer', steps: ['click Command3', 'click Option1_7', 'move 0 200 200'] },
    ];
    for (const { name, steps } of cases) {
        test(name, ready, async () => {
            const want = nativeBoard(steps);
            const page = await openPage(browser, boardUrl, { width: 917, height: 687 });
            await page.waitForFunction(() => globalThis.quintoraBoard);
            await play(page, steps);
            const labels = await page.evaluate(() => globalThis.quintoraBoard.labelTexts());
            assert.deepEqual(labels, want.labels);
            const printed = await page.evaluate(() => globalThis.quintoraBoard.printedCanvas());
            assert.equal(printed.ground, want.ground);
            assert.equal(printed.blocks.length, want.blocks.length, 'as many squares');
            assert.deepEqual(printed.blocks, want.blocks);
            assert.deepEqual(printed.lines, want.lines);
            assert.deepEqual(printed.circles, want.circles);
            await page.close();
        });
    }
});
