// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board at a web address, in the system's Chromium: the site folder on
// a real static server, its worker and manifest as the browser reads them,
// the board started from the cache with no network, a new folder taking the
// old one's place, and the board installed as an app.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { cdp, mouseClick, mouseDrag, nextFrame, setViewport, startBrowser, waitForScreenshot } from './lib/browser.mjs';
import { boardUrl, canvasPoint, design, designRect, layoutFor, noBoard, ready, repo, sectorProbe } from './lib/board.mjs';
import { pixel } from './lib/png.mjs';
import { agedCopy, changedSiteIn, serveStatic, siteFolder, siteVersion } from './lib/site.mjs';

const yellow = [255, 255, 0];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const probe = sectorProbe();
const layout = layoutFor(design.width, design.height);
const probePoint = canvasPoint(layout, probe.x, probe.y).map(Math.floor);
const dragOfA = [canvasPoint(layout, 400, 100), canvasPoint(layout, 450, 200), canvasPoint(layout, 500, 300)];

let browser, work;
// Every request that leaves the browser, from a page or a worker.
const sent = [];
before(async () => {
    if (noBoard) return;
    browser = await startBrowser();
    work = mkdtempSync(join(tmpdir(), 'quintora-site-'));
    const session = await browser.target().createCDPSession();
    session.on('Fetch.requestPaused', ({ requestId, request }) => {
        sent.push(request.url);
        session.send('Fetch.continueRequest', { requestId }).catch(() => {});
    });
    await session.send('Fetch.enable', { patterns: [{ urlPattern: '*' }] });
});
after(async () => {
    await browser?.close();
    if (work) rmSync(work, { recursive: true, force: true });
});

// The site folder as a school's server has had it for a month.
let copies = 0;
const servedSite = () => agedCopy(siteFolder, join(work, `site-${++copies}`), 30);

// A tab of the design's size in this browser context, at this address, once
// the board shows the sector at A; every request the page makes is in
// `requests`, those its worker answered too.
async function openSite(context, url) {
    const page = await context.newPage();
    page.requests = [];
    page.on('request', (request) => page.requests.push(request.url()));
    // A reload after a drag asks whether to leave the board; the pupil says yes.
    page.on('dialog', (dialog) => dialog.type() === 'beforeunload' && dialog.accept());
    await setViewport(page, design.width, design.height);
    await page.goto(url, { waitUntil: 'load' });
    await boardDrawn(page);
    return page;
}

const boardDrawn = (page) => waitForScreenshot(page, (image) => same(pixel(image, ...probePoint), yellow), { what: 'the sector at A' });

async function reload(page) {
    await page.reload({ waitUntil: 'load' });
    await boardDrawn(page);
}

// The browser's HTTP cache emptied, as a browser does when it needs the
// room: a start offline after it can only be the worker's.
const forgetHttpCache = async (page) => (await cdp(page)).send('Network.clearBrowserCache');

const controlled = (page) => page.evaluate(() => navigator.serviceWorker.controller?.state ?? null);

// A context whose worker has taken the site: the first visit and one reload.
async function visited(url, context) {
    context ??= await browser.createBrowserContext();
    const page = await openSite(context, url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await reload(page);
    return { context, page };
}

// The image a drag of A gives, and that the screen shows it moved.
async function dragA(page) {
    await mouseDrag(page, dragOfA);
    await waitForScreenshot(page, (image) => !same(pixel(image, ...probePoint), yellow), { what: 'A dragged away' });
    return page.evaluate(() => globalThis.quintoraBoard.imageHash());
}

let draggedFromFile;
async function fileDragHash() {
    if (!draggedFromFile) {
        const context = await browser.createBrowserContext();
        draggedFromFile = await dragA(await openSite(context, boardUrl));
        await context.close();
    }
    return draggedFromFile;
}

// The addresses of another origin among these.
const elsewhere = (urls, origin) => urls.filter((u) => new URL(u).origin !== origin);

describe('the site folder on a static server', () => {
    test('draws the board; after one reload its worker controls the page, and nothing is asked of another origin', ready, async () => {
        const server = await serveStatic(servedSite());
        const before = sent.length;
        const context = await browser.createBrowserContext();
        const page = await openSite(context, server.url);
        assert.equal(await controlled(page), null, 'the first visit is the network\'s');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await reload(page);
        assert.equal(await controlled(page), 'activated', 'a worker controls the page after one reload');
        const kept = await page.evaluate(async () => (await Promise.all((await caches.keys()).map(async (name) => {
            const cache = await caches.open(name);
            return (await cache.keys()).map((r) => r.url);
        }))).flat().sort());
        const files = ['apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html', 'manifest.webmanifest'];
        assert.deepEqual(kept, [server.url, ...files.map((f) => server.url + f)], 'the cache keeps the folder\'s files and nothing else');
        const origin = new URL(server.url).origin;
        assert.deepEqual(elsewhere(page.requests, origin), []);
        const left = sent.slice(before);
        // The page's address, and its file by name, which only the worker asks for.
        assert.ok(left.includes(server.url) && left.includes(`${server.url}index.html`), 'the page\'s and the worker\'s requests are seen');
        assert.deepEqual(elsewhere(left, origin), []);
        assert.ok(server.requests.every((r) => /^GET \/([\w.-]+)?$/.test(r)), server.requests.join(', '));
        const stored = await page.evaluate(async () => ({
            cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
            databases: (await indexedDB.databases()).length,
        }));
        assert.deepEqual(stored, { cookie: '', local: 0, session: 0, databases: 0 }, 'nothing of the board is stored');
        await context.close();
        await server.close();
    });

    test('its manifest, as the browser reads it, has the app\'s fields, and its icons load at their sizes; no installability error', ready, async () => {
        const server = await serveStatic(servedSite());
        // The browser's own profile: a context of the test's own is a private
        // window, where nothing can be installed.
        const { context, page } = await visited(server.url, browser.defaultBrowserContext());
        const session = await cdp(page);
        const { errors, data } = await session.send('Page.getAppManifest');
        assert.deepEqual(errors, []);
        const manifest = JSON.parse(data);
        const { manifest: read } = await session.send('Page.getAppManifest');
        assert.equal(read.name, '星形の先端の角');
        assert.ok(manifest.short_name && manifest.short_name.length <= 6, `a short name: ${manifest.short_name}`);
        assert.equal(manifest.lang, 'ja');
        assert.ok(['kStandalone', 'kFullscreen'].includes(read.display), read.display);
        assert.equal(read.orientation, 'LANDSCAPE');
        assert.equal(read.startUrl, server.url);
        assert.equal(read.scope, server.url);
        assert.equal(read.themeColor, 'rgba(192,255,192,1)', 'the window\'s light green');
        assert.equal(read.backgroundColor, 'rgba(192,255,192,1)');
        const sizes = read.icons.map((icon) => [new URL(icon.url).pathname, icon.sizes, icon.type]);
        assert.deepEqual(sizes, [
            ['/icon-192.png', '192x192', 'image/png'],
            ['/icon-512.png', '512x512', 'image/png'],
            ['/icon-maskable-512.png', '512x512', 'image/png'],
        ]);
        assert.deepEqual(manifest.icons.map((icon) => icon.purpose), ['any', 'any', 'maskable']);
        const icons = [...read.icons.map((icon) => icon.url), new URL('apple-touch-icon.png', server.url).href];
        const loaded = await page.evaluate((urls) => Promise.all(urls.map((url) => new Promise((resolve) => {
            const image = new Image();
            image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
            image.onerror = () => resolve(null);
            image.src = url;
        }))), icons);
        assert.deepEqual(loaded, [[192, 192], [512, 512], [512, 512], [180, 180]]);
        const head = await page.evaluate(() => [...document.head.querySelectorAll('link[rel="apple-touch-icon"], meta[name^="apple-mobile"]')]
            .map((e) => e.getAttribute('href') ?? `${e.name}=${e.content}`));
        assert.deepEqual(head, ['apple-touch-icon.png', 'apple-mobile-web-app-capable=yes',
            'apple-mobile-web-app-status-bar-style=default', `apple-mobile-web-app-title=${manifest.short_name}`]);
        assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        await page.close();
        await server.close();
    });

    // The icon the build rasterised against the browser's own drawing of
    // the project's icon: only the edges' smoothing may differ.
    test('its 512 px icon is the project\'s icon as the browser draws it', ready, async () => {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const svg = readFileSync(join(repo, 'packaging/quintora.svg')).toString('base64');
        const png = readFileSync(join(siteFolder, 'icon-512.png')).toString('base64');
        const differing = await page.evaluate(async (svg, png) => {
            const load = (src) => new Promise((resolve, reject) => {
                const image = new Image(512, 512);
                image.onload = () => resolve(image);
                image.onerror = reject;
                image.src = src;
            });
            const pixels = async (src) => {
                const canvas = new OffscreenCanvas(512, 512);
                const context = canvas.getContext('2d');
                context.drawImage(await load(src), 0, 0, 512, 512);
                return context.getImageData(0, 0, 512, 512).data;
            };
            const [a, b] = [await pixels(`data:image/svg+xml;base64,${svg}`), await pixels(`data:image/png;base64,${png}`)];
            let count = 0;
            for (let i = 0; i < a.length; i += 4) {
                if (Math.max(...[0, 1, 2, 3].map((k) => Math.abs(a[i + k] - b[i + k]))) > 64) count++;
            }
            return count;
        }, svg, png);
        assert.ok(differing < 512 * 512 / 500, `${differing} pixels differ by more than a quarter`);
        await context.close();
    });
});

describe('the site started offline', () => {
    test('with the server stopped, and with the network emulated offline, the board starts from the cache and a drag works', ready, async () => {
        const want = await fileDragHash();
        const folder = servedSite();
        const server = await serveStatic(folder);
        const { context, page } = await visited(server.url);
        await server.close();
        await forgetHttpCache(page);
        await reload(page);
        assert.equal(await dragA(page), want, 'the drag gives the single file\'s image');

        const again = await serveStatic(folder, server.port);
        await page.setOfflineMode(true);
        await reload(page);
        assert.equal(await page.evaluate(() => fetch('sw.js', { cache: 'no-store' }).then(() => 'reached', () => 'offline')), 'offline',
            'the network is offline for the page');
        assert.equal(await dragA(page), want, 'the drag gives the single file\'s image');
        const source = () => page.evaluate(() => performance.getEntriesByType('navigation')[0].workerFinalSourceType);
        assert.equal(await source(), 'cache', 'the page came from the cache without starting the worker');
        // An address with a query, as a Home Screen may open, through the worker itself.
        await page.goto(`${server.url}?from=home`, { waitUntil: 'load' });
        await boardDrawn(page);
        assert.equal(await source(), '');
        assert.equal(await dragA(page), want, 'the drag gives the single file\'s image');
        assert.deepEqual(again.requests, [], 'the server was asked for nothing');
        await context.close();
        await again.close();
    });
});

const changedSite = () => changedSiteIn(work);

describe('a new folder at the same address', () => {
    test('is the page shown two loads later, and the old cache is gone', ready, async () => {
        const server = await serveStatic(servedSite());
        const old = siteVersion(siteFolder);
        const { context, page } = await visited(server.url);
        const edition = () => page.evaluate(() => document.querySelector('meta[name="edition"]')?.content ?? 'first');
        assert.equal(await edition(), 'first');
        await server.close();

        const changed = changedSite();
        const version = siteVersion(changed);
        assert.notEqual(version, old);
        const next = await serveStatic(agedCopy(changed, join(work, 'changed-served'), 20), server.port);

        await reload(page);
        assert.equal(await edition(), 'first', 'the first load after the change is the cache\'s');
        const cacheNames = () => page.evaluate(() => caches.keys());
        await page.waitForFunction((version) => caches.keys().then((names) => names.length === 1 && names[0].endsWith(` ${version}`)),
            { timeout: 20_000 }, version).catch(async () => assert.fail(`the caches are ${JSON.stringify(await cacheNames())}`));
        await reload(page);
        assert.equal(await edition(), 'second', 'the second load shows the new page');
        assert.ok(next.requests.includes('GET /index.html'), 'the new page was fetched');
        await context.close();
        await next.close();
    });
});

describe('two folders of one server', () => {
    test('keep their own caches: each starts offline after the other was visited', ready, async () => {
        const root = join(work, 'two');
        agedCopy(siteFolder, join(root, 'first'), 30);
        agedCopy(changedSite(), join(root, 'second'), 30);
        const server = await serveStatic(root);
        const context = await browser.createBrowserContext();
        for (const folder of ['first', 'second']) {
            const page = await openSite(context, `${server.url}${folder}/`);
            await page.evaluate(() => navigator.serviceWorker.ready);
            await forgetHttpCache(page);
            await page.close();
        }
        await server.close();
        for (const [folder, edition] of [['first', null], ['second', 'second']]) {
            const page = await openSite(context, `${server.url}${folder}/`);
            assert.equal(await page.evaluate(() => document.querySelector('meta[name="edition"]')?.content ?? null), edition, folder);
            await page.close();
        }
        await context.close();
    });
});

describe('the single file', () => {
    test('from file:// still starts and registers no worker', ready, async () => {
        const context = await browser.createBrowserContext();
        const page = await openSite(context, boardUrl);
        await nextFrame(page);
        assert.deepEqual(page.requests.filter((r) => !r.startsWith('data:')), [boardUrl]);
        const workers = browser.targets().filter((t) => t.type() === 'service_worker' && t.browserContext() === context);
        assert.deepEqual(workers, []);
        await context.close();
    });
});

describe('installed as an app', () => {
    // In a browser of its own: an app is installed into the browser's profile.
    let apps, server;
    before(async () => {
        if (noBoard) return;
        apps = await startBrowser();
        server = await serveStatic(servedSite());
    });
    after(async () => {
        await apps?.close();
        await server?.close();
    });

    async function launch(url) {
        const session = await apps.target().createCDPSession();
        await session.send('PWA.install', { manifestId: server.url, installUrlOrBundleUrl: server.url });
        await session.send('PWA.changeAppUserSettings', { manifestId: server.url, displayMode: 'standalone' });
        const open = new Set(apps.targets());
        await session.send('PWA.launch', { manifestId: server.url, url });
        const target = await apps.waitForTarget((t) => t.type() === 'page' && !open.has(t) && t.url().startsWith(server.url));
        const page = await target.asPage();
        await setViewport(page, design.width, design.height);
        // An app's window in a browser with no screen gives no screenshots.
        await page.waitForFunction(() => globalThis.quintoraBoard);
        return page;
    }

    test('終了 says "終了しました" and offers "もう一度始める" in the app\'s window', ready, async () => {
        const page = await launch(server.url);
        assert.equal(await page.evaluate(() => matchMedia('(display-mode: standalone)').matches), true, 'the page is in an app\'s window');
        const r = designRect('Command2');
        await mouseClick(page, [layout.left + r.x + r.width / 2, layout.top + r.y + r.height / 2]);
        await page.waitForFunction(() => document.querySelector('[role=alert]')?.textContent.includes('終了しました'), { timeout: 5000 })
            .catch(() => assert.fail('the app\'s window never said that the board has ended'));
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'もう一度始める');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => globalThis.quintoraBoard);
        await page.close();
    });
});

describe('a display already full screen', () => {
    test('F11 is left to the browser; in a window, F11 still puts the board full screen', ready, async () => {
        const context = await browser.createBrowserContext();
        const page = await openSite(context, boardUrl);
        const session = await cdp(page);
        const f11 = async () => {
            for (const type of ['rawKeyDown', 'keyUp']) {
                await session.send('Input.dispatchKeyEvent', { type, key: 'F11', code: 'F11', windowsVirtualKeyCode: 122 });
            }
            await nextFrame(page);
        };
        const state = () => page.evaluate(() => ({
            element: !!document.fullscreenElement, mode: matchMedia('(display-mode: fullscreen)').matches,
        }));
        await f11();
        await page.waitForFunction(() => document.fullscreenElement);
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => !document.fullscreenElement);

        const { windowId } = await session.send('Browser.getWindowForTarget');
        await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'fullscreen' } });
        await page.waitForFunction(() => matchMedia('(display-mode: fullscreen)').matches);
        await f11();
        await nextFrame(page);
        assert.deepEqual(await state(), { element: false, mode: true }, 'the page asked for no full screen of its own');
        await context.close();
    });
});
