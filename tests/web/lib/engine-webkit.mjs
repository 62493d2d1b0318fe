// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's WebKitGTK, the engine of Safari, as the browser tests drive it:
// WebKitWebDriver (a W3C WebDriver server) running a WebKitGTK browser on a
// private X server, since none has a headless mode. The driver loads pages,
// runs scripts and takes screenshots of the web view. The mouse and the keys
// are the X server's own (XTest, through xdotool), as a real mouse and
// keyboard give them: the driver's actions lose a button that is released
// while another is held, and WebKit then keeps it held.
import { execFile, execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng } from './png.mjs';
import { startX as startPrivateX } from './xserver.mjs';

export const driverPath = process.env.QUINTORA_WEBKIT_DRIVER ?? 'WebKitWebDriver';

// The browser of our own beside this file, where Debian's Python has
// WebKitGTK's bindings: it reports the page's console messages, which
// MiniBrowser in its automation mode cannot.
const ownBrowser = fileURLToPath(new URL('webkit-browser.py', import.meta.url));

function ownBrowserRuns() {
    try {
        execFileSync('/usr/bin/python3', ['-c', "import gi; gi.require_version('Gtk', '3.0'); gi.require_version('WebKit2', '4.1')"],
            { stdio: 'ignore' });
        return true;
    } catch {
        return false;
    }
}

// QUINTORA_WEBKIT_BROWSER names another browser; otherwise ours, or the
// MiniBrowser that Debian's WebKitGTK library ships in its multiarch folder.
export function browserPath() {
    if (process.env.QUINTORA_WEBKIT_BROWSER) return process.env.QUINTORA_WEBKIT_BROWSER;
    if (ownBrowserRuns()) return ownBrowser;
    for (const pkg of ['libwebkit2gtk-4.1-0', 'libwebkitgtk-6.0-4']) {
        let files = '';
        try {
            files = execFileSync('dpkg-query', ['-L', pkg], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
        } catch {
            continue;
        }
        const found = files.split('\n').find((f) => f.endsWith('/MiniBrowser') && existsSync(f));
        if (found) return found;
    }
    throw new Error('no WebKitGTK browser: scripts/deps.sh installs WebKitGTK, its bindings and its driver');
}

const cannot = {
    touch: "WebKit's WebDriver has no multi-touch: its actions know no touch pointer",
    print: "WebKit's WebDriver has no print command",
    fractionalRatio: 'WebKitGTK takes its ratio from GDK_SCALE, a whole number: it has no fractional ratio',
    offline: "WebKit's WebDriver has no network emulation",
    manifest: "WebKitGTK installs no web app, and WebKit's WebDriver has no command to read a web app manifest",
};
const noConsole = "WebKit's WebDriver has no log and no BiDi here, and MiniBrowser keeps an automation session's data "
    + 'private, for which WebKit passes no console message on';

// A console message as the browser writes it: the place, if any, then the
// level and the text; errors and uncaught exceptions are kept.
const consoleLine = /(?:^|: )CONSOLE (?:JS )?ERROR (.*)$/;

// A KeyboardEvent.key name as an X keysym: named keys by their X names, a
// printable key by itself or, past the letters and digits, by its code point.
const keysyms = {
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Enter: 'Return', Escape: 'Escape',
    Tab: 'Tab', Backspace: 'BackSpace', Delete: 'Delete', Insert: 'Insert', Home: 'Home', End: 'End',
    PageUp: 'Prior', PageDown: 'Next', Shift: 'Shift_L', Control: 'Control_L', Alt: 'Alt_L', Meta: 'Super_L',
    ' ': 'space',
};
for (let n = 1; n <= 12; n++) keysyms[`F${n}`] = `F${n}`;

// A key's code name (KeyC, Digit3, Space), as some drivers take it, is
// taken too.
function keysym(key) {
    if (key in keysyms) return keysyms[key];
    if (key === 'Space') return 'space';
    const code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(key);
    if (code) return code[1]?.toLowerCase() ?? code[2];
    const chars = [...key];
    if (chars.length !== 1) throw new Error(`no X key for ${JSON.stringify(key)}`);
    return /^[A-Za-z0-9]$/.test(key) ? key : `U${key.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
}

const buttons = { left: 1, middle: 2, right: 3 };

function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A process's end, whenever it comes, as a promise.
function ended(child) {
    return new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null) resolve();
        else child.once('exit', () => resolve());
    });
}

async function stop(child) {
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    child.kill('SIGTERM');
    const end = ended(child);
    const late = setTimeout(() => child.kill('SIGKILL'), 5000);
    await end;
    clearTimeout(late);
}

// Every process this module started and has not ended yet, and every
// folder it made, ended and removed with node should a test end it early.
const running = new Set();
const folders = new Set();
process.on('exit', () => {
    for (const child of running) child.kill('SIGKILL');
    for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

function track(child) {
    running.add(child);
    child.once('exit', () => running.delete(child));
    return child;
}

const startX = (width, height) => startPrivateX(width, height, track);

// One WebDriver server and its one session: the browser it starts.
class Session {
    static async start({ browser, home, display, ratio, data }) {
        const port = await freePort();
        const env = {
            ...process.env,
            DISPLAY: display,
            GDK_BACKEND: 'x11',
            GDK_SCALE: String(ratio),
            GDK_DPI_SCALE: '1',
            GTK_IM_MODULE: 'gtk-im-context-simple',
            HOME: home,
            XDG_CONFIG_HOME: join(home, 'config'),
            XDG_CACHE_HOME: join(home, 'cache'),
            XDG_DATA_HOME: join(home, 'data'),
            // No session bus and no accessibility bus to look for: looking
            // can hang a start on a loaded machine, and nothing here needs them.
            DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home, 'no-session-bus')}`,
            NO_AT_BRIDGE: '1',
            QUINTORA_WEBKIT_DATA: data,
        };
        const driver = track(spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] }));
        let log = '';
        const consoleErrors = [];
        // The browser writes where the driver does.
        for (const stream of [driver.stdout, driver.stderr]) {
            let partial = '';
            stream.setEncoding('utf8');
            stream.on('data', (d) => {
                log = (log + d).slice(-4000);
                const lines = (partial + d).split('\n');
                partial = lines.pop();
                for (const line of lines) {
                    const error = consoleLine.exec(line);
                    if (error) consoleErrors.push(error[1]);
                }
            });
        }
        const failed = new Promise((resolve, reject) => {
            driver.once('error', reject);
            driver.once('exit', (code) => reject(new Error(`WebKitWebDriver ended (${code}): ${log}`)));
        });
        failed.catch(() => {});
        const session = new Session(driver, `http://127.0.0.1:${port}`);
        session.consoleErrors = consoleErrors;
        try {
            for (let ready = false; !ready;) {
                ready = await Promise.race([session.status(), failed]);
                if (!ready) await pause(50);
            }
            const created = await session.call('POST', '/session', {
                capabilities: {
                    alwaysMatch: {
                        'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] },
                        timeouts: { script: 120_000, pageLoad: 120_000, implicit: 0 },
                    },
                },
            });
            session.path = `/session/${created.sessionId}`;
        } catch (error) {
            await stop(driver);
            throw error;
        }
        return session;
    }

    constructor(driver, base) {
        this.driver = driver;
        this.base = base;
    }

    async status() {
        try {
            const response = await fetch(`${this.base}/status`);
            return response.ok && (await response.json()).value?.ready !== false;
        } catch {
            return false;
        }
    }

    async call(method, path, body) {
        const response = await fetch(this.base + path, {
            method,
            headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const reply = await response.json();
        if (!response.ok) {
            const { error, message } = reply.value ?? {};
            throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
        }
        return reply.value;
    }

    run(path, body) {
        return this.call('POST', this.path + path, body);
    }

    script(source, ...args) {
        return this.run('/execute/sync', { script: source, args });
    }

    // The browser goes with its session; should it not, with the driver.
    async end() {
        if (this.path) await this.call('DELETE', this.path).catch(() => {});
        this.path = null;
        await stop(this.driver);
    }
}

// A page runs the function's source with its arguments; a promise it returns
// is waited for, and a throw comes back as an error, not as a result.
const runner = `const done = arguments[arguments.length - 1];
const [source, args] = arguments;
Promise.resolve().then(() => (0, eval)('(' + source + ')')(...args))
    .then((value) => done({ value: value === undefined ? null : value }),
          (error) => done({ error: error instanceof Error ? error + '\\n' + error.stack : String(error) }));`;

// How many input events the page has seen: X input reaches the page in
// its own time, and a call after it must find it there. Counted in the
// capture phase at the window, so that nothing the page does hides one.
const seen = `return (globalThis.__quintoraInputSeen ??= (() => {
    const seen = { count: 0 };
    for (const type of ['pointermove', 'pointerdown', 'pointerup', 'mousemove', 'mousedown', 'mouseup', 'keydown', 'keyup'])
        addEventListener(type, () => { seen.count++; }, { capture: true, passive: true });
    return seen;
})()).count`;

// The page's viewport at this window size, in CSS pixels, and the window's.
const measure = 'return [innerWidth, innerHeight, outerWidth, outerHeight, devicePixelRatio]';

// Where the last pointer move the page saw was, in CSS pixels.
const lastMove = `return (globalThis.__quintoraLastMove ??= (() => {
    const at = { x: null, y: null };
    addEventListener('pointermove', (e) => { at.x = e.clientX; at.y = e.clientY; }, { capture: true, passive: true });
    return at;
})())`;

class Tab {
    constructor({ session, x, ratio }) {
        this.session = session;
        this.x = x;
        this.ratio = ratio;
        // Where the pointer is on the X screen, and the viewport's corner there.
        this.at = null;
        this.origin = [0, 0];
    }

    async evaluate(fn, ...args) {
        const { value, error } = await this.session.run('/execute/async', { script: runner, args: [String(fn), args] });
        if (error) throw new Error(`in the page: ${error}`);
        return value;
    }

    async screenshot() {
        return decodePng(Buffer.from(await this.session.call('GET', `${this.session.path}/screenshot`), 'base64'));
    }

    xdotool(...args) {
        return new Promise((resolve, reject) => {
            execFile('xdotool', args.map(String), { env: { ...process.env, DISPLAY: this.x.display } }, (error) => {
                if (error) reject(error);
                else resolve();
            });
        });
    }

    // Sends one X input and waits until the page has seen this many more
    // events, or a while, should the page have gone (a reload) or the
    // input have reached none (a key with no element to take it).
    // A page that cannot run a script (a prompt is open) is not waited for.
    async input(events, ...args) {
        const count = () => this.session.script(seen).catch(() => Infinity);
        const before = await count();
        await this.xdotool(...args);
        const end = Date.now() + 2000;
        while (await count() < before + events && Date.now() < end) await pause(5);
    }

    // The X server keeps which buttons are held. A press or release goes
    // where the pointer is already; only a new place is a move first.
    async mouse(type, [x, y], { button = 'left' } = {}) {
        if (!(type in { down: 1, up: 1, move: 1 })) throw new Error(`no mouse event ${type}`);
        if (!(button in buttons)) throw new Error(`no mouse button ${button}`);
        const place = [this.origin[0] + Math.floor(x * this.ratio), this.origin[1] + Math.floor(y * this.ratio)];
        if (!this.at || place[0] !== this.at[0] || place[1] !== this.at[1]) {
            await this.input(1, 'mousemove', ...place);
            this.at = place;
        }
        if (type === 'down') await this.input(1, 'mousedown', buttons[button]);
        else if (type === 'up') await this.input(1, 'mouseup', buttons[button]);
    }

    key(key) {
        return this.input(2, 'key', keysym(key));
    }

    keyDown(key) {
        return this.input(1, 'keydown', keysym(key));
    }

    keyUp(key) {
        return this.input(1, 'keyup', keysym(key));
    }

    // Key by key, each once the page has seen the one before: a character
    // with no key of its own is given a key for the time it is typed. The
    // driver's own typing loses characters outside the BMP.
    async type(text) {
        for (const char of text) await this.key(char === '\n' ? 'Enter' : char === '\t' ? 'Tab' : char);
    }

    // The driver's own reload and navigation wait for the load and leave a
    // page without the question it may ask first.
    async reload() {
        await this.session.run('/refresh', {});
    }

    async goto(url) {
        await this.session.run('/url', { url });
    }

    async close() {
        await this.session.end();
        await stop(this.x.xvfb);
    }
}

// MiniBrowser's window is never narrower than its toolbar, which has no
// option to hide it: in the browser's own style its widgets shrink to almost
// nothing, so that a phone's viewport fits. The page is drawn by WebKit, not
// in this style.
const toolbarStyle = `* { font-size: 1px; min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }
`;

export async function start({ ratio = 1 } = {}) {
    const home = mkdtempSync(join(tmpdir(), 'quintora-webkit-'));
    folders.add(home);
    mkdirSync(join(home, 'config/gtk-3.0'), { recursive: true });
    writeFileSync(join(home, 'config/gtk-3.0/gtk.css'), toolbarStyle);
    const browser = browserPath();
    const tabs = new Set();
    let made = 0;
    const engine = {
        name: 'webkit',
        cannot: browser === ownBrowser ? cannot : { ...cannot, consoleErrors: noConsole },
        ratio,

        // Each tab is a browser of its own on an X server of its own: a
        // WebDriver server and its one session, whose browser has one
        // window, and a pointer and a keyboard that no other tab shares.
        // The ratio is the browser's screen's (GDK_SCALE), so any ratio can
        // be had in any tab; with none asked for, the engine's own.
        async open(url, { width = 917, height = 687, ratio: tabRatio = ratio } = {}) {
            if (!Number.isInteger(tabRatio) || tabRatio < 1) throw new Error(`WebKitGTK's screens have whole ratios only, not ${tabRatio}`);
            // Room for a toolbar, and beyond the window for the pointer to
            // rest outside the page.
            const x = await startX(Math.ceil((width + 64) * tabRatio), Math.ceil((height + 256) * tabRatio));
            let session;
            try {
                // A data folder of its own: nothing a page keeps is seen by the next.
                const data = join(home, `tab-${++made}`);
                session = await Session.start({ browser, home, display: x.display, ratio: tabRatio, data });
            } catch (error) {
                await stop(x.xvfb);
                throw error;
            }
            const tab = new Tab({ session, x, ratio: tabRatio });
            // The page's since it opened, not about:blank's.
            if (!engine.cannot.consoleErrors) tab.consoleErrors = session.consoleErrors;
            tabs.add(tab);
            const close = tab.close.bind(tab);
            tab.close = async () => {
                tabs.delete(tab);
                await close();
            };
            try {
                await session.run('/url', { url: 'about:blank' });
                // MiniBrowser's window holds a toolbar above the web view (ours
                // none): the web view is the window less what a toolbar takes.
                let rect = { x: 0, y: 0, width, height };
                let outer;
                for (let tries = 0; ; tries++) {
                    await session.run('/window/rect', rect);
                    const [w, h, ow, oh, dpr] = await session.script(measure);
                    if (dpr !== tabRatio) throw new Error(`the browser's ratio is ${dpr}, not ${tabRatio}`);
                    outer = [ow, oh];
                    if (w === width && h === height) break;
                    if (tries === 4) throw new Error(`the viewport is ${w} × ${h}, not ${width} × ${height}`);
                    rect = { ...rect, width: rect.width + width - w, height: rect.height + height - h };
                }
                // The viewport's corner on the X screen, from where the page
                // sees a move to a place inside it.
                await session.script(lastMove);
                const probe = [Math.floor(width / 2 * tabRatio), Math.floor((outer[1] - height + height / 2) * tabRatio)];
                await tab.input(1, 'mousemove', ...probe);
                const seenAt = await session.script(lastMove);
                if (seenAt.x === null) throw new Error('the page saw no move of the X pointer');
                tab.origin = [probe[0] - Math.round(seenAt.x * tabRatio), probe[1] - Math.round(seenAt.y * tabRatio)];
                // The pointer rests outside the window, and the keys go to it,
                // the only one on its X server.
                await tab.xdotool('mousemove', Math.ceil((width + 64) * tabRatio) - 1, Math.ceil((height + 256) * tabRatio) - 1);
                await tab.xdotool('search', '--onlyvisible', '--class', '.', 'windowfocus', '--sync');
                session.consoleErrors.length = 0;
                await session.run('/url', { url });
            } catch (error) {
                await tab.close();
                throw error;
            }
            return tab;
        },

        async close() {
            for (const tab of [...tabs]) await tab.close();
            rmSync(home, { recursive: true, force: true });
            folders.delete(home);
        },
    };
    return engine;
}
