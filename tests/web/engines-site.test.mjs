// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board at a web address in every engine, through the engine modules of
// engines.test.mjs: the site folder on a real static server on 127.0.0.1,
// its worker taking the page, the board started from the worker's cache with
// the server stopped and with the network offline, a new folder shown in the
// old one's place, and the single file with no worker. site.test.mjs holds
// Chromium to more over its own protocol: the browser's requests, the
// installed app, folders that share an origin.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { boardUrl, canvasPoint, design, layoutFor, noBoard, replay, sectorProbe } from './lib/board.mjs';
import { pixel } from './lib/png.mjs';
import { agedCopy, changedSiteIn, serveStatic, siteFolder, siteVersion } from './lib/site.mjs';
import { expectImage, mouseDrag, waitForScreenshot, waitInPage } from './lib/tab.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const engineNames = ['chromium', 'firefox', 'webkit'];
const chosen = (process.env.QUINTORA_WEB_ENGINES ?? engineNames.join(' ')).split(/[\s,]+/).filter(Boolean);

const yellow = [255, 255, 0];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const probe = sectorProbe();
const layout = layoutFor(design.width, design.height);
const probePoint = canvasPoint(layout, probe.x, probe.y).map(Math.floor);

// A drag of A, and the image the native core, and so the single file, gives.
const dragOfA = [[400, 100], [450, 200], [500, 300]];
const afterDrag = replay(['down 1 400 100', 'move 1 450 200', 'move 1 500 300', 'up 1 500 300']).at(-1);

// The folder's files the worker keeps, the page's address among them.
const kept = ['', 'apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html', 'manifest.webmanifest'];

let work;
before(() => {
    if (!noBoard) work = mkdtempSync(join(tmpdir(), 'quintora-site-engines-'));
});
after(() => {
    if (work) rmSync(work, { recursive: true, force: true });
});

// The site folder as a school's server has had it for a month.
let copies = 0;
const servedSite = () => agedCopy(siteFolder, join(work, `site-${++copies}`), 30);

const changedSite = () => changedSiteIn(work);

const boardDrawn = (tab) => waitForScreenshot(tab, (image) => same(pixel(image, ...probePoint), yellow), { what: 'the sector at A' });
// The addresses the page has loaded, as it sees them.
const loadedUrls = (tab) => tab.evaluate(() => [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .map((e) => e.name).filter((u) => /^https?:/.test(u)));
const controller = (tab) => tab.evaluate(() => navigator.serviceWorker.controller?.state ?? null);
const edition = (tab) => tab.evaluate(() => document.querySelector('meta[name="edition"]')?.content ?? 'first');
// Whether the page can reach its server for a file the worker does not keep.
const reaches = (tab) => tab.evaluate(() => fetch('sw.js', { cache: 'no-store' }).then(() => true, () => false));

async function reload(tab) {
    await tab.reload();
    await boardDrawn(tab);
}

async function dragA(tab, what) {
    await mouseDrag(tab, dragOfA.map(([x, y]) => canvasPoint(layout, x, y)));
    await expectImage(tab, afterDrag, what);
}

describe('the site in every engine', { concurrency: true }, () => {
    for (const name of engineNames.filter((n) => chosen.includes(n))) {
        const module = join(here, 'lib', `engine-${name}.mjs`);
        const absent = noBoard || (!existsSync(module) && `there is no engine module lib/engine-${name}.mjs`);
        const ready = { skip: absent };
        describe(name, { concurrency: 1 }, () => {
            let engine;
            before(async () => {
                if (absent) return;
                if (!existsSync(join(siteFolder, 'sw.js'))) throw new Error(`no site folder at ${siteFolder}: scripts/build-web makes it`);
                engine = await (await import(module)).start();
            });
            after(async () => {
                await engine?.close();
            });
            const lacks = (t, capability) => {
                const reason = engine.cannot[capability];
                if (reason) t.skip(reason);
                return !!reason;
            };

            // One browser keeps the workers of every origin it has seen: each
            // test's server is at an address no earlier test of it had.
            const ports = new Set();
            async function freshServer(folder) {
                for (;;) {
                    const server = await serveStatic(folder);
                    if (!ports.has(server.port)) {
                        ports.add(server.port);
                        return server;
                    }
                    await server.close();
                }
            }

            // A tab at the site whose worker has taken it: the first visit,
            // the network's, and one reload. What the first visit loaded is
            // in `loadedFirst`.
            async function visited(url) {
                const tab = await engine.open(url, design);
                await boardDrawn(tab);
                assert.equal(await controller(tab), null, 'the first visit is the network\'s');
                tab.loadedFirst = await loadedUrls(tab);
                await waitInPage(tab, () => navigator.serviceWorker.ready.then(() => true), [], { timeout: 20_000, what: 'an active worker' });
                await reload(tab);
                assert.equal(await controller(tab), 'activated', 'a worker controls the page after one reload');
                return tab;
            }

            test('served on 127.0.0.1: the board draws, after a reload its worker controls the page and keeps the folder\'s files; the page loads nothing of another origin', ready, async () => {
                const server = await freshServer(servedSite());
                const tab = await visited(server.url);
                const cached = await tab.evaluate(async () => (await Promise.all((await caches.keys()).map(async (name) => {
                    const cache = await caches.open(name);
                    return (await cache.keys()).map((r) => r.url);
                }))).flat().sort());
                assert.deepEqual(cached, kept.map((f) => server.url + f), 'the cache keeps the folder\'s files and nothing else');
                const loaded = [...tab.loadedFirst, ...await loadedUrls(tab)];
                assert.ok(loaded.includes(server.url), 'the page\'s loads are seen');
                assert.deepEqual(loaded.filter((u) => new URL(u).origin !== new URL(server.url).origin), [], 'the page loaded nothing of another origin');
                const asked = new Set(server.requests);
                assert.deepEqual([...asked].filter((r) => !['sw.js', ...kept].some((f) => r === `GET /${f}`)), [], 'the server was asked for the folder\'s files alone');
                await tab.close();
                await server.close();
            });

            test('with the server stopped, the board starts from the worker\'s cache, at its address and at one never loaded, and a drag gives the single file\'s image', ready, async () => {
                const server = await freshServer(servedSite());
                const tab = await visited(server.url);
                await server.close();
                await reload(tab);
                assert.equal(await reaches(tab), false, 'the server is gone');
                assert.equal(await controller(tab), 'activated');
                await dragA(tab, 'after a drag with the server stopped');
                // With a query, as a Home Screen may open it: an address no
                // cache but the worker's can answer.
                await tab.goto(`${server.url}?from=home`);
                await boardDrawn(tab);
                await dragA(tab, 'after a drag at an address never loaded');
                await tab.close();
            });

            test('with the network emulated offline, the board starts from the worker\'s cache and a drag gives the single file\'s image; the server is asked for nothing', ready, async (t) => {
                if (lacks(t, 'offline')) return;
                const folder = servedSite();
                const server = await freshServer(folder);
                const tab = await visited(server.url);
                await server.close();
                const again = await serveStatic(folder, server.port);
                await tab.offline(true);
                await reload(tab);
                assert.equal(await reaches(tab), false, 'the network is offline for the page');
                assert.equal(await controller(tab), 'activated');
                await dragA(tab, 'after a drag offline');
                await tab.goto(`${server.url}?from=home`);
                await boardDrawn(tab);
                await dragA(tab, 'after a drag offline at an address never loaded');
                // Firefox's emulation is the tab's: the browser's own check of
                // the worker's script for an update still goes out.
                const updateCheck = name === 'firefox' ? ['GET /sw.js'] : [];
                assert.deepEqual(again.requests.filter((r) => !updateCheck.includes(r)), [], 'the server was asked for nothing');
                await tab.close();
                await again.close();
            });

            test('a new folder at the same address is the page shown two loads later, and the old cache is gone', ready, async () => {
                const server = await freshServer(servedSite());
                const tab = await visited(server.url);
                assert.equal(await edition(tab), 'first');
                await server.close();
                const changed = changedSite();
                const version = siteVersion(changed);
                assert.notEqual(version, siteVersion(siteFolder));
                const next = await serveStatic(agedCopy(changed, join(work, `changed-served-${name}`), 20), server.port);
                await reload(tab);
                assert.equal(await edition(tab), 'first', 'the first load after the change is the cache\'s');
                await waitInPage(tab, (version) => caches.keys().then((names) => names.length === 1 && names[0].endsWith(` ${version}`)), [version],
                    { timeout: 20_000, what: 'the new folder\'s cache alone' })
                    .catch(async (error) => assert.fail(`${error.message}; the caches are ${JSON.stringify(await tab.evaluate(() => caches.keys()))}`));
                await reload(tab);
                assert.equal(await edition(tab), 'second', 'the second load shows the new page');
                assert.ok(next.requests.includes('GET /index.html'), 'the new page was fetched');
                await tab.close();
                await next.close();
            });

            test('its manifest, as the browser reads it, names the app, its address and icons that load at their sizes; no installability error', ready, async (t) => {
                if (lacks(t, 'manifest')) return;
                const server = await freshServer(servedSite());
                const tab = await visited(server.url);
                const read = await tab.manifest();
                assert.deepEqual([read.url, read.errors, read.installabilityErrors], [`${server.url}manifest.webmanifest`, [], []]);
                assert.deepEqual([read.name, read.startUrl, read.scope], ['星形の先端の角', server.url, server.url]);
                assert.deepEqual(read.icons.map((icon) => [icon.url.slice(server.url.length), icon.sizes, icon.type]), [
                    ['icon-192.png', '192x192', 'image/png'],
                    ['icon-512.png', '512x512', 'image/png'],
                    ['icon-maskable-512.png', '512x512', 'image/png'],
                ]);
                const loaded = await tab.evaluate((urls) => Promise.all(urls.map((url) => new Promise((resolve) => {
                    const image = new Image();
                    image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
                    image.onerror = () => resolve(null);
                    image.src = url;
                }))), read.icons.map((icon) => icon.url));
                assert.deepEqual(loaded, read.icons.map((icon) => icon.sizes));
                await tab.close();
                await server.close();
            });

            test('the single file from file:// starts and has no worker', ready, async () => {
                const tab = await engine.open(boardUrl, design);
                await boardDrawn(tab);
                // Where an engine refuses to list a file's registrations, there are none.
                assert.deepEqual(await tab.evaluate(async () => ({
                    controller: navigator.serviceWorker?.controller ?? null,
                    registrations: await navigator.serviceWorker?.getRegistrations().then((r) => r.length, () => 0) ?? 0,
                })), { controller: null, registrations: 0 });
                await tab.close();
            });
        });
    }
});
