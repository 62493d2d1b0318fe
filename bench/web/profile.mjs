// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board's page spends its time, in the browser's own terms:
//   - a drag of vertex A (the moves of figures.mjs) under the browser's
//     trace, its events' time summed by name and thread, and under the
//     JavaScript profiler, its functions' own time;
//   - the start, from navigating to the file to the first frame showing the
//     sector at A, under the trace: what the page's thread does until then.
// Usage: node bench/web/profile.mjs [drag|start]... [WIDTHxHEIGHT] [RATE]
// QUINTORA_WEB_PAGE names another build of the page.
import { cdp, setViewport, startBrowser } from '../../tests/web/lib/browser.mjs';
import { boardUrl, canvasPoint, layoutFor, sectorProbe } from '../../tests/web/lib/board.mjs';
import { protocolMouse, sendMoves } from './drag.mjs';

const args = process.argv.slice(2);
const what = args.filter((a) => a === 'drag' || a === 'start');
const [width, height] = (args.find((a) => /^\d+x\d+$/.test(a)) ?? '917x687').split('x').map(Number);
const rate = Number(args.find((a) => /^\d+$/.test(a)) ?? 250);
const moves = 2000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const categories = [
    'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'blink', 'cc', 'gpu', 'viz',
    'loading', 'blink.user_timing', 'toplevel', 'disabled-by-default-v8.compile', 'v8.wasm',
];

// The trace's complete events, each with its process and thread names.
async function traced(tab, action) {
    const session = await cdp(tab);
    const events = [];
    session.on('Tracing.dataCollected', ({ value }) => events.push(...value));
    const done = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
    await session.send('Tracing.start', { traceConfig: { includedCategories: categories, recordMode: 'recordAsMuchAsPossible' }, transferMode: 'ReportEvents' });
    await action();
    await session.send('Tracing.end');
    await done;
    const names = new Map();
    for (const e of events) {
        if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
        if (e.ph === 'M' && e.name === 'process_name') names.set(`${e.pid}`, e.args.name);
    }
    // B/E pairs become complete events.
    const open = new Map();
    const complete = [];
    for (const e of events) {
        const key = `${e.pid}:${e.tid}`;
        if (e.ph === 'X') complete.push(e);
        else if (e.ph === 'B') (open.get(key) ?? open.set(key, []).get(key)).push(e);
        else if (e.ph === 'E') {
            const b = open.get(key)?.pop();
            if (b) complete.push({ ...b, ph: 'X', dur: e.ts - b.ts });
        }
    }
    for (const e of complete) e.thread = `${names.get(`${e.pid}`) ?? e.pid}/${names.get(`${e.pid}:${e.tid}`) ?? e.tid}`;
    return { complete, all: events };
}

// Own time of each event: its duration less that of the events nested in it on its thread.
function selfTimes(complete) {
    const byThread = new Map();
    for (const e of complete) (byThread.get(e.thread) ?? byThread.set(e.thread, []).get(e.thread)).push(e);
    const sums = new Map();
    for (const [thread, list] of byThread) {
        list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
        const stack = [];
        for (const e of list) {
            e.self = e.dur ?? 0;
            while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
            if (stack.length) stack.at(-1).self -= e.dur ?? 0;
            stack.push(e);
        }
        for (const e of list) {
            const key = `${thread}  ${e.name}`;
            const s = sums.get(key) ?? { self: 0, total: 0, count: 0 };
            s.self += Math.max(0, e.self);
            s.total += e.dur ?? 0;
            s.count++;
            sums.set(key, s);
        }
    }
    return [...sums.entries()].sort((a, b) => b[1].self - a[1].self);
}

function printTimes(sums, per, unit, limit = 40) {
    for (const [key, s] of sums.slice(0, limit)) {
        console.log(`  ${(s.self / per).toFixed(1).padStart(9)} ${unit} self  ${(s.total / per).toFixed(1).padStart(9)} total  ×${String(s.count).padStart(6)}  ${key}`);
    }
}

async function dragProfile(browser) {
    const tab = await browser.newPage();
    await setViewport(tab, width, height, 1);
    await tab.goto(boardUrl, { waitUntil: 'load' });
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const session = await cdp(tab);
    const layout = layoutFor(width, height);
    const [x0, y0] = canvasPoint(layout, 400, 100);
    const mouse = protocolMouse(session);
    const drag = async () => {
        await sendMoves(mouse, [x0, y0], layout.scale, moves, rate);
        await sleep(300);
    };
    await mouse('mouseMoved', x0, y0, false);
    await mouse('mousePressed', x0, y0, true);
    await sleep(300);
    const { complete } = await traced(tab, drag);
    console.log(`Trace of ${moves} moves at ${rate} Hz, ${width} x ${height}: own time per move by thread and event`);
    printTimes(selfTimes(complete), moves, 'us');

    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 50 });
    await session.send('Profiler.start');
    await drag();
    const { profile } = await session.send('Profiler.stop');
    await mouse('mouseReleased', x0, y0, false);
    printProfile(profile, moves, 'us');
    await tab.close();
}

async function startProfile(browser) {
    const probe = sectorProbe();
    // A first visit, so the one measured finds the browser warm.
    for (let round = 0; round < 2; round++) {
        const tab = await browser.newPage();
        await setViewport(tab, 917, 687, 1);
        await tab.evaluateOnNewDocument(`(() => {
            const copy = document.createElement('canvas');
            copy.width = copy.height = 1;
            const look = copy.getContext('2d', { willReadFrequently: true });
            const frame = (time) => {
                const c = [...document.querySelectorAll('canvas')].find((c) => c !== copy && c.width);
                if (c) {
                    look.drawImage(c, Math.floor((${probe.x} + 0.5) * c.width / 806), Math.floor((${probe.y} + 0.5) * c.height / 630), 1, 1, 0, 0, 1, 1);
                    const [r, g, b] = look.getImageData(0, 0, 1, 1).data;
                    if (r === 255 && g === 255 && b === 0) { window.firstPixel = time; performance.mark('first-pixel'); return; }
                }
                requestAnimationFrame(frame);
            };
            requestAnimationFrame(frame);
        })();`);
        let ms;
        const { complete, all } = await traced(tab, async () => {
            await tab.goto(boardUrl, { waitUntil: 'domcontentloaded' });
            await tab.waitForFunction(() => window.firstPixel !== undefined, { polling: 'raf', timeout: 30_000 });
            ms = await tab.evaluate(() => window.firstPixel);
            await sleep(200);
        });
        if (round === 0) {
            await tab.close();
            continue;
        }
        const nav = all.find((e) => e.name === 'navigationStart' && e.args?.data?.documentLoaderURL?.startsWith('file:'))
            ?? all.find((e) => e.name === 'navigationStart');
        const mark = all.find((e) => e.name === 'first-pixel');
        console.log(`Start: first pixel at ${ms.toFixed(1)} ms; trace from navigationStart to the mark ${mark && nav ? ((mark.ts - nav.ts) / 1000).toFixed(1) : '?'} ms`);
        const end = mark?.ts ?? Infinity;
        const within = complete.filter((e) => e.ts >= (nav?.ts ?? 0) && e.ts <= end && e.thread.includes('Renderer'));
        printTimes(selfTimes(within), 1000, 'ms', 45);
        // The page's main thread in order: its longest top-level pieces.
        const main = within.filter((e) => e.thread.endsWith('CrRendererMain') && e.dur > 1000).sort((a, b) => a.ts - b.ts);
        console.log('Main thread pieces over 1 ms, from navigation start:');
        for (const e of main) console.log(`  ${((e.ts - nav.ts) / 1000).toFixed(1).padStart(7)} ms  ${(e.dur / 1000).toFixed(1).padStart(6)} ms  ${e.name}`);
        await tab.close();
    }
    // The same start under the JavaScript profiler, its functions' own time.
    const tab = await browser.newPage();
    await setViewport(tab, 917, 687, 1);
    const session = await cdp(tab);
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 50 });
    await session.send('Profiler.start');
    await tab.goto(boardUrl, { waitUntil: 'load' });
    await sleep(300);
    const { profile } = await session.send('Profiler.stop');
    printProfile(profile, 1000, 'ms');
    await tab.close();
}

// A profile's functions by their own time, `per` microseconds to the unit.
function printProfile(profile, per, unit) {
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    profile.samples.forEach((id, i) => {
        const f = byId.get(id).callFrame;
        const key = `${f.functionName || '(anonymous)'} ${f.url ? f.url.split('/').pop().slice(0, 60) : ''}:${f.lineNumber}`;
        self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0));
    });
    console.log(`JavaScript profile, own time${unit === 'us' ? ' per move' : ''}:`);
    for (const [key, t] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 60)) {
        console.log(`  ${(t / per).toFixed(1).padStart(8)} ${unit}  ${key}`);
    }
}

const browser = await startBrowser();
try {
    if (!what.length || what.includes('drag')) await dragProfile(browser);
    if (!what.length || what.includes('start')) await startProfile(browser);
} finally {
    await browser.close();
}
