// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's page beside others in one headless browser of each engine: a
// bare page that only shows a 16 × 16 box under the pointer (what the
// browser alone costs to show a move) and, in Chromium, the same star built
// with JSXGraph, once with every move handled and once with its own limit of
// one move per 25 ms.
//   - CPU time per pointer move of all the browser's processes, from /proc,
//     over a drag of vertex A of 2000 moves at 250 and at 1000 moves a
//     second, at 917 × 687 and at 1920 × 1080: in Chromium sent through the
//     DevTools protocol, in Firefox through WebDriver BiDi's input actions;
//   - in the running browser, the time from navigating to the file to the
//     first frame that shows a pixel of the sector at A, taken when that
//     frame's callbacks run;
//   - in Chromium the same for the site folder served on 127.0.0.1: the
//     first visit, the second from the worker's cache (the worker running,
//     and stopped), and a start offline, beside the single file from file://.
// Rounds alternate the pages; figures are medians over the rounds, and a
// ratio is the median of the rounds' own ratios, each of two pages measured
// in the same round.
// QUINTORA_FIGURE_ENGINES (default "chromium firefox"),
// QUINTORA_FIGURE_ROUNDS (default 5), QUINTORA_FIGURE_SIZES (default
// "917x687 1920x1080"), QUINTORA_FIGURE_RATES (default "250 1000") and
// QUINTORA_FIGURE_SECTIONS (default "cpu start site") choose how much is
// measured; QUINTORA_WEB_PAGE names another build of the page, and
// QUINTORA_FIGURE_BOARDS ("name=file ...") more builds measured beside it,
// each given as a ratio to the board.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { cdp, processTree, setViewport, startBrowser } from '../../tests/web/lib/browser.mjs';
import { startFirefox } from '../../tests/web/lib/firefox.mjs';
import { boardFile, boardUrl, canvasPoint, layoutFor, sectorProbe } from '../../tests/web/lib/board.mjs';
import { serveStatic } from '../../tests/web/lib/site.mjs';
import { driverMouse, offsetOf, protocolMouse, sendMoves } from './drag.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const rounds = Number(process.env.QUINTORA_FIGURE_ROUNDS ?? 5);
const sizes = (process.env.QUINTORA_FIGURE_SIZES ?? '917x687 1920x1080').split(/\s+/).map((s) => s.split('x').map(Number));
const sections = (process.env.QUINTORA_FIGURE_SECTIONS ?? 'cpu start site').split(/\s+/);
const rates = (process.env.QUINTORA_FIGURE_RATES ?? '250 1000').split(/\s+/).map(Number);
const engineNames = (process.env.QUINTORA_FIGURE_ENGINES ?? 'chromium firefox').split(/\s+/).filter(Boolean);
const moves = 2000;
const tick = 1e6 / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

const local = (name) => pathToFileURL(join(here, name)).href;
// Other builds of the page measured beside it, as "name=file ...".
const others = (process.env.QUINTORA_FIGURE_BOARDS ?? '').split(/\s+/).filter(Boolean).map((item) => {
    const at = item.indexOf('=');
    return { name: item.slice(0, at), url: pathToFileURL(resolve(item.slice(at + 1))).href, board: true };
});
const pages = [
    ...(existsSync(boardFile) ? [{ name: 'board', url: boardUrl, board: true }] : []),
    ...others,
    { name: 'box', url: local('box.html') },
    { name: 'jsxgraph', url: local('jsxgraph.html') },
    { name: 'jsxgraph-25ms', url: `${local('jsxgraph.html')}?fps=default` },
];
if (!existsSync(boardFile)) console.log(`No page at ${boardFile}: the board is left out (scripts/build-web makes it).`);

// How each engine is started, sized and given the mouse, and what it shows.
const engines = {
    chromium: {
        title: 'Chromium',
        start: () => startBrowser(),
        viewport: (tab, width, height) => setViewport(tab, width, height, 1),
        mouse: async (tab) => protocolMouse(await cdp(tab)),
        pages,
    },
    firefox: {
        title: 'Firefox',
        start: startFirefox,
        viewport: (tab, width, height) => tab.setViewport({ width, height, deviceScaleFactor: 1 }),
        mouse: async (tab) => driverMouse(tab),
        // JSXGraph is measured in Chromium alone, which keeps the run short.
        pages: pages.filter((p) => !p.name.startsWith('jsxgraph')),
    },
};
for (const name of engineNames) {
    if (!engines[name]) throw new Error(`no engine ${name} in QUINTORA_FIGURE_ENGINES: ${Object.keys(engines).join(' or ')}`);
}

// CPU time of the browser's process tree in microseconds: user and system
// time of every live process, and of the children each has reaped.
function treeCpu(browser) {
    let total = 0;
    for (const pid of processTree(browser.process().pid)) {
        try {
            const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
            // utime, stime, cutime, cstime: fields 14 to 17, 12 to 15 after the name.
            total += fields.slice(11, 15).reduce((sum, v) => sum + Number(v), 0);
        } catch {
            // A process that ended between the listing and the read.
        }
    }
    return total * tick;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Until the browser has used at most one clock tick in a fifth of a second.
async function waitIdle(browser) {
    for (let before = treeCpu(browser); ;) {
        await sleep(200);
        const now = treeCpu(browser);
        if (now - before <= tick) return;
        before = now;
    }
}

// Counts the pointer moves the page is given, coalesced ones included.
const moveCounter = `
    window.pointerEvents = 0;
    window.pointerMoves = 0;
    addEventListener('pointermove', (e) => { pointerEvents++; pointerMoves += e.getCoalescedEvents().length || 1; }, true);
`;

async function open(engine, page, width, height) {
    const tab = await engine.browser.newPage();
    await engine.viewport(tab, width, height);
    await tab.evaluateOnNewDocument(moveCounter);
    await tab.goto(page.url, { waitUntil: 'load' });
    await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return tab;
}

// A drag of vertex A: pressed where A is, then 2000 moves of about one
// canvas pixel each, to and fro along a diagonal, sent at the rate given,
// then released. Returns the CPU microseconds per move and what the page saw.
async function drag(engine, tab, width, height, rate) {
    const { browser } = engine;
    const layout = layoutFor(width, height);
    const [x0, y0] = canvasPoint(layout, 400, 100);
    const mouse = await engine.mouse(tab);
    await mouse('mouseMoved', x0, y0, false);
    await mouse('mousePressed', x0, y0, true);
    await waitIdle(browser);
    const handledBefore = await tab.evaluate(() => { pointerEvents = 0; pointerMoves = 0; return window.handledMoves?.(); });
    const before = treeCpu(browser);
    const seconds = await sendMoves(mouse, [x0, y0], layout.scale, moves, rate);
    await waitIdle(browser);
    const cpu = (treeCpu(browser) - before) / moves;
    const seen = await tab.evaluate(() => ({ events: pointerEvents, moves: pointerMoves, handled: window.handledMoves?.() }));
    seen.handled -= handledBefore;
    const last = offsetOf(moves, layout.scale);
    await mouse('mouseReleased', x0 + last, y0 + last / 2, false);
    return { cpu, rate: moves / seconds, ...seen };
}

const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const turned = (list, r) => list.map((_, i) => list[(i + r) % list.length]);
const pad = (s, n) => String(s).padEnd(n);

// What the browser uses showing the box with no input, per second.
async function idleCpu(engine) {
    const tab = await open(engine, pages.find((p) => p.name === 'box'), 917, 687);
    await waitIdle(engine.browser);
    const before = treeCpu(engine.browser);
    await sleep(4000);
    const perSecond = (treeCpu(engine.browser) - before) / 4;
    await tab.close();
    return perSecond;
}

// The rounds' own ratios of two lists of figures: median, lowest, highest.
function ratios(of, to) {
    const r = of.map((x, i) => x / to[i]);
    return { median: median(r), low: Math.min(...r), high: Math.max(...r) };
}
const shown = ({ median: m, low, high }) => `${m.toFixed(2)} (${low.toFixed(2)}-${high.toFixed(2)})`;

// Returns, for each size and rate, the board's ratio to the box and each
// other build's to the board, for the summary of all engines.
async function cpuSection(engine) {
    const { pages: measured } = engine;
    const board = measured.find((p) => p.name === 'board');
    const builds = board && measured.some((p) => p.board && p !== board);
    const summary = {};
    console.log(`The browser idle: ${(await idleCpu(engine) / 1000).toFixed(1)} ms CPU a second.`);
    console.log(`CPU of all the browser's processes per pointer move, ${moves} moves, median of ${rounds} rounds`
        + `${builds ? '; each other build also as a ratio to the board, median of the rounds\' ratios (lowest-highest)' : ''}:`);
    for (const [width, height] of sizes) {
        const results = {};
        for (let r = 0; r < rounds; r++) {
            for (const page of turned(measured, r)) {
                const tab = await open(engine, page, width, height);
                for (const rate of rates) {
                    (results[`${page.name} ${rate}`] ??= []).push(await drag(engine, tab, width, height, rate));
                }
                await tab.close();
            }
        }
        for (const rate of rates) {
            const of = (name) => results[`${name} ${rate}`];
            const cpuOf = (name) => of(name).map((x) => x.cpu);
            const at = summary[`${width}x${height} ${rate}`] = { sent: median(of(measured[0].name).map((x) => x.rate)) };
            for (const page of measured) {
                const runs = of(page.name);
                let line = `  ${pad(`${width}x${height}`, 10)} ${String(rate).padStart(4)} Hz   ${pad(page.name, 13)}`
                    + ` ${(median(runs.map((x) => x.cpu))).toFixed(1).padStart(7)} us`
                    + `   sent at ${median(runs.map((x) => x.rate)).toFixed(0).padStart(4)}/s`
                    + `   events ${String(median(runs.map((x) => x.events))).padStart(4)}`
                    + `   moves ${String(median(runs.map((x) => x.moves))).padStart(4)}`;
                if (runs[0].handled !== undefined && page.name.startsWith('jsxgraph')) line += `   handled ${median(runs.map((x) => x.handled))}`;
                if (page.board) {
                    for (const other of measured.filter((p) => !p.board)) {
                        line += `   /${other.name} ${ratios(cpuOf(page.name), cpuOf(other.name)).median.toFixed(2)}`;
                    }
                }
                if (page.board && board && page !== board) {
                    at[page.name] = ratios(cpuOf(page.name), cpuOf('board'));
                    line += `   /board ${shown(at[page.name])}`;
                }
                if (page === board && of('box')) at.box = ratios(cpuOf('board'), cpuOf('box'));
                console.log(line);
            }
        }
    }
    return summary;
}

// Each engine's ratios side by side: the board's to its own box, and each
// other build's to the board, with the rate the first page's moves went at.
function printSummary(summaries) {
    const names = Object.keys(summaries);
    const columns = ['box', ...pages.filter((p) => p.board && p.name !== 'board').map((p) => p.name)];
    const heading = (c) => (c === 'box' ? 'board/box' : `${c}/board`);
    const width = 8 + 20 * columns.length;
    console.log('\nCPU per move as ratios, each the median of the rounds\' own (lowest-highest):');
    console.log(`  ${pad('', 19)}${names.map((n) => pad(engines[n].title, width)).join('')}`.trimEnd());
    console.log(`  ${pad('', 19)}${names.map(() => pad('sent/s', 8) + columns.map((c) => pad(heading(c), 20)).join('')).join('')}`.trimEnd());
    for (const [w, h] of sizes) {
        for (const rate of rates) {
            const cells = names.map((n) => {
                const at = summaries[n][`${w}x${h} ${rate}`];
                return pad(at.sent.toFixed(0), 8) + columns.map((c) => pad(at[c] ? shown(at[c]) : '-', 20)).join('');
            });
            console.log(`  ${pad(`${w}x${h}`, 10)} ${String(rate).padStart(4)} Hz ${cells.join('')}`.trimEnd());
        }
    }
}

// The first frame whose pixels show the sector at A: on a canvas, a pixel
// at the sector's place read through a copy (the page's own context is left
// alone); in JSXGraph's drawing, the sector's path with its outline.
function firstPixelProbe(probe) {
    return `(() => {
        const copy = document.createElement('canvas');
        copy.width = copy.height = 1;
        const look = copy.getContext('2d', { willReadFrequently: true });
        const yellow = () => [...document.querySelectorAll('canvas')].some((c) => {
            if (c === copy || !c.width) return false;
            look.clearRect(0, 0, 1, 1);
            look.drawImage(c, Math.floor((${probe.x} + 0.5) * c.width / 806), Math.floor((${probe.y} + 0.5) * c.height / 630), 1, 1, 0, 0, 1, 1);
            const [r, g, b, a] = look.getImageData(0, 0, 1, 1).data;
            return r === 255 && g === 255 && b === 0 && a === 255;
        });
        const sector = () => (document.querySelector('svg path[fill="#ffff00"]')?.getAttribute('d') ?? '').length > 10;
        const frame = (time) => {
            // The frame's own time may be older than the work that made the
            // frame: a long task delays the frame, not its time stamp.
            if (yellow() || sector()) window.firstPixel = { at: performance.now(), frame: time };
            else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
    })();`;
}

async function startSection(engine) {
    const probe = sectorProbe();
    const measured = engine.pages.filter((p) => p.board || p.name === 'jsxgraph');
    const times = {}, frameTimes = {};
    // One look at each first, so that every measured one finds the browser warm.
    for (let r = -1; r < 2 * rounds + 1; r++) {
        for (const page of turned(measured, Math.max(r, 0))) {
            const tab = await engine.browser.newPage();
            await engine.viewport(tab, 917, 687);
            await tab.evaluateOnNewDocument(firstPixelProbe(probe));
            await tab.goto(page.url, { waitUntil: 'domcontentloaded' });
            await tab.waitForFunction(() => window.firstPixel !== undefined, { polling: 'raf', timeout: 30_000 });
            const { at, frame } = await tab.evaluate(() => window.firstPixel);
            if (r >= 0) {
                (times[page.name] ??= []).push(at);
                (frameTimes[page.name] ??= []).push(frame);
            }
            await tab.close();
        }
    }
    console.log(`From navigating to the file to the first frame showing the sector at A, 917 x 687, median of ${2 * rounds + 1}`
        + ' (when the frame ran; the frame\'s own time stamp beside it):');
    for (const page of measured) {
        const t = times[page.name];
        console.log(`  ${pad(page.name, 13)} ${median(t).toFixed(1).padStart(6)} ms   (${Math.min(...t).toFixed(1)}-${Math.max(...t).toFixed(1)})`
            + `   stamped ${median(frameTimes[page.name]).toFixed(1).padStart(6)} ms`);
    }
    const ratio = (of, a, b) => shown(ratios(of[a], of[b]));
    for (const page of measured.filter((p) => p.board && times.jsxgraph)) {
        console.log(`  ${page.name} / jsxgraph ${ratio(times, page.name, 'jsxgraph')}   stamped ${ratio(frameTimes, page.name, 'jsxgraph')}`);
    }
    for (const page of measured.filter((p) => p.board && p.name !== 'board' && times.board)) {
        console.log(`  ${page.name} / board ${ratio(times, page.name, 'board')}   stamped ${ratio(frameTimes, page.name, 'board')}`);
    }
}

// The site folder from a static server on 127.0.0.1, beside the single
// file: the first visit (a fresh profile), the second (from the worker's
// cache, the worker still running and stopped) and a start with the
// network offline, each from navigating to the first frame showing the
// sector at A; the single file's place among them goes round.
async function siteSection(browser) {
    const folder = join(dirname(boardFile), 'site');
    if (!existsSync(folder)) {
        console.log(`No site folder at ${folder}: scripts/build-web makes it.`);
        return;
    }
    const probe = sectorProbe();
    const server = await serveStatic(folder);
    const times = { file: [], first: [], second: [], stopped: [], offline: [] };
    const startOf = async (context, url, { offline = false, stopped = false } = {}) => {
        const tab = await context.newPage();
        await setViewport(tab, 917, 687, 1);
        if (offline) await tab.setOfflineMode(true);
        // As a day later: the browser has stopped the worker, which starts again.
        if (stopped) {
            const session = await cdp(tab);
            await session.send('ServiceWorker.enable');
            await session.send('ServiceWorker.stopAllWorkers');
            await session.send('ServiceWorker.disable');
        }
        await tab.evaluateOnNewDocument(firstPixelProbe(probe));
        await tab.goto(url, { waitUntil: 'domcontentloaded' });
        await tab.waitForFunction(() => window.firstPixel !== undefined, { polling: 'raf', timeout: 30_000 });
        const { at } = await tab.evaluate(() => window.firstPixel);
        return { tab, at };
    };
    try {
        for (let r = -1; r < 2 * rounds + 1; r++) {
            const context = await browser.createBrowserContext();
            const visits = [
                ['file', async () => (await startOf(context, boardUrl)).at],
                ['first', async () => {
                    const { tab, at } = await startOf(context, server.url);
                    await tab.evaluate(() => navigator.serviceWorker.ready);
                    return at;
                }],
                ['second', async () => (await startOf(context, server.url)).at],
                ['stopped', async () => (await startOf(context, server.url, { stopped: true })).at],
                ['offline', async () => (await startOf(context, server.url, { offline: true, stopped: true })).at],
            ];
            // The site's visits in their order, the single file anywhere among them.
            const order = visits.slice(1);
            order.splice(Math.max(r, 0) % visits.length, 0, visits[0]);
            for (const [name, visit] of order) {
                const at = await visit();
                if (r >= 0) times[name].push(at);
            }
            await context.close();
        }
    } finally {
        await server.close();
    }
    console.log(`From navigating to the first frame showing the sector at A, 917 x 687, median of ${2 * rounds + 1}:`);
    const said = {
        file: 'single file from file://', first: 'site, first visit', second: 'site, second visit (cache)',
        stopped: 'site, cache, worker stopped', offline: 'site, offline, worker stopped',
    };
    for (const [name, t] of Object.entries(times)) {
        console.log(`  ${pad(said[name], 27)} ${median(t).toFixed(1).padStart(6)} ms   (${Math.min(...t).toFixed(1)}-${Math.max(...t).toFixed(1)})`);
    }
}

const summaries = {};
for (const name of engineNames) {
    const engine = { ...engines[name], browser: await engines[name].start() };
    try {
        const version = execFileSync(engine.browser.process().spawnfile, ['--version'], { encoding: 'utf8' }).trim();
        console.log(`\n${version}, ${engine.pages.map((p) => p.name).join(', ')}`);
        if (sections.includes('cpu')) summaries[name] = await cpuSection(engine);
        if (sections.includes('start')) await startSection(engine);
        if (sections.includes('site') && name === 'chromium') await siteSection(engine.browser);
    } finally {
        await engine.browser.close();
    }
}
if (Object.keys(summaries).length) printSummary(summaries);
