// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board served from a web server, added to a Home Screen or installed
// as an app: its service worker, and what the display mode changes.

// An installed app's window, or a page opened from an iPad's Home Screen.
const appWindow = matchMedia('(display-mode: standalone), (display-mode: minimal-ui), (display-mode: window-controls-overlay)');
const fullScreen = matchMedia('(display-mode: fullscreen)');
// An app's window put full screen later is still an app's.
const startedAsApp = appWindow.matches || navigator.standalone === true;

export const runsAsApp = () => startedAsApp || appWindow.matches;

export function startInstallable() {
    // Where the display is full screen already (an app opened so, the
    // browser's own full screen), F11 is the browser's to leave it.
    window.addEventListener('keydown', (e) => {
        if (e.key === 'F11' && !document.fullscreenElement && fullScreen.matches)
            e.stopImmediatePropagation();
    }, true);

    // Only the site's page, which names its manifest, has a worker beside
    // it; a page from file:// has none.
    const manifest = document.querySelector('link[rel="manifest"]');
    if (!manifest || !/^https?:$/.test(location.protocol) || !navigator.serviceWorker)
        return;
    // Once the page has loaded, so that the worker's fetches do not slow its start.
    const register = () => {
        navigator.serviceWorker.register(new URL('sw.js', manifest.href).href, { updateViaCache: 'none' }).catch(() => {});
    };
    if (document.readyState === 'complete')
        register();
    else
        window.addEventListener('load', register, { once: true });
}
