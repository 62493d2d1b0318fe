// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture of the page: the board in Chromium on a 1920 × 1080
// screen, "angle" and "angle2" ticked, as the desktop's picture shows it.
// Usage: node screenshot.mjs OUT.png
import { writeFileSync } from 'node:fs';

import { boardUrl, designRect, layoutFor } from './lib/board.mjs';
import { cdp, nextFrame, openPage, startBrowser } from './lib/browser.mjs';

const out = process.argv[2];
if (!out) {
    console.error('usage: node screenshot.mjs OUT.png');
    process.exit(2);
}
const browser = await startBrowser();
try {
    const page = await openPage(browser, boardUrl, { width: 1920, height: 1080 });
    await page.waitForFunction(() => globalThis.quintoraBoard);
    const layout = layoutFor(1920, 1080);
    for (const name of ['Check2_0', 'Check2_1']) {
        const r = designRect(name);
        await page.mouse.click(layout.left + (r.x + r.width / 2) * layout.scale, layout.top + (r.y + r.height / 2) * layout.scale);
    }
    // Away from the controls, so that none shows the pointer over it.
    await page.mouse.move(1, 1);
    await nextFrame(page);
    const { data } = await (await cdp(page)).send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(out, Buffer.from(data, 'base64'));
} finally {
    await browser.close();
}
