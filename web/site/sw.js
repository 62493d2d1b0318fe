// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's service worker: it keeps the folder's few files, each checked
// against its hash, and serves them from its cache, so that the board starts
// with no network. A new folder on the server brings a new worker, whose
// cache replaces this one. It keeps nothing else and asks for nothing else.

const site = @@SITE@@;

// Caches are shared by every folder of the origin: each is named by its
// folder, and only this folder's older ones are deleted.
const scope = self.registration.scope;
const prefix = `quintora ${scope} `;
const current = prefix + site.version;

// The name of a file of the folder that a request asks for; the folder
// itself is its page. Null for anything else.
function fileOf(request) {
    if (request.method !== 'GET')
        return null;
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    if (!url.href.startsWith(scope))
        return null;
    const name = url.href.slice(scope.length) || 'index.html';
    return Object.hasOwn(site.files, name) ? name : null;
}

// A response a navigation may be given: one that came through a redirect
// is made afresh, as a browser refuses it for a page.
async function plain(response) {
    if (!response.redirected)
        return response;
    return new Response(await response.blob(), { status: response.status, statusText: response.statusText, headers: response.headers });
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(current);
        // Past the browser's HTTP cache: a server that sends no cache rules
        // lets a browser keep a file it has seen for days.
        await Promise.all(Object.entries(site.files).map(async ([name, integrity]) => {
            const response = await fetch(new Request(name, { cache: 'reload', integrity }));
            if (!response.ok)
                throw new Error(`${name}: ${response.status}`);
            const kept = await plain(response);
            // The page under the folder's own address too, where a browser
            // may look it up without the worker.
            if (name === 'index.html')
                await cache.put('./', kept.clone());
            await cache.put(name, kept);
        }));
        // Where the browser can, a start takes the page from the cache
        // without first starting the worker.
        if (event.addRoutes) {
            const { protocol, hostname, port, pathname } = new URL(scope);
            const path = pathname.replace(/[\\:*?+(){}]/g, '\\$&');
            await event.addRoutes({
                condition: { urlPattern: new URLPattern({ protocol, hostname, port, pathname: `${path}{index.html}?`, search: '' }), requestMode: 'navigate' },
                source: { cacheName: current },
            });
        }
        // A page already open has all it needs; the next start is the new one's.
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(prefix) && name !== current)
                await caches.delete(name);
        }
    })());
});

self.addEventListener('fetch', (event) => {
    const name = fileOf(event.request);
    if (!name)
        return;
    event.respondWith((async () => {
        const kept = await (await caches.open(current)).match(name);
        return kept ?? fetch(event.request);
    })());
});
