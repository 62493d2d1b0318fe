// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's WebKitGTK, the engine of Safari, as the browser tests drive it:
// WebKitWebDriver (a W3C WebDriver server) running WebKitGTK's MiniBrowser
// on a private X server, since MiniBrowser has no headless mode. Input goes
// through the driver's actions, which WebKit turns into real input events;
// pixels come from the driver's screenshot of the web view.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

export const driverPath = process.env.QUINTORA_WEBKIT_DRIVER ?? 'WebKitWebDriver';

// QUINTORA_WEBKIT_BROWSER names another browser; otherwise the MiniBrowser
// that Debian's WebKitGTK library ships in its multiarch folder.
export function browserPath() {
    if (process.env.QUINTORA_WEBKIT_BROWSER) return process.env.QUINTORA_WEBKIT_BROWSER;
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
    throw new Error('no MiniBrowser: scripts/deps.sh installs WebKitGTK and its driver');
}

const cannot = {
    touch: "WebKit's WebDriver has no multi-touch: its actions know no touch pointer",
    print: "WebKit's WebDriver has no print command",
    consoleErrors: "WebKit's WebDriver has no log and no BiDi here, and MiniBrowser's automation session is "
        + 'ephemeral, for which WebKit passes no console message on, not even to standard output',
};

// What a key's KeyboardEvent.key name is to WebDriver: named keys are code
// points of its own; a printable key is itself.
const keyCodes = {
    Unidentified: '\uE000', Cancel: '\uE001', Help: '\uE002', Backspace: '\uE003', Tab: '\uE004', Clear: '\uE005',
    Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B', Escape: '\uE00C',
    ' ': ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012',
    ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017',
    Meta: '\uE03D',
};
for (let n = 1; n <= 12; n++) keyCodes[`F${n}`] = String.fromCharCode(0xE031 + n - 1);

function keyValue(key) {
    if (key in keyCodes) return keyCodes[key];
    if ([...key].length === 1) return key;
    throw new Error(`no WebDriver key for ${JSON.stringify(key)}`);
}

const buttons = { left: 0, middle: 1, right: 2 };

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

// A private X server as large as the largest window at the highest ratio
// the tests ask for; its display number is what it writes on descriptor 3.
async function startX() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3840x2400x24', '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let log = '';
    xvfb.stderr.on('data', (d) => { log += d; });
    const display = await new Promise((resolve, reject) => {
        let got = '';
        xvfb.stdio[3].on('data', (d) => {
            got += d;
            if (got.includes('\n')) resolve(`:${got.trim()}`);
        });
        xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${log}`)));
        xvfb.once('error', reject);
    });
    return { xvfb, display };
}

// One WebDriver server and its one session: the browser it starts.
class Session {
    static async start(engine, ratio) {
        const port = await freePort();
        const env = {
            ...process.env,
            DISPLAY: engine.display,
            GDK_BACKEND: 'x11',
            GDK_SCALE: String(ratio),
            GDK_DPI_SCALE: '1',
            HOME: engine.home,
            XDG_CONFIG_HOME: join(engine.home, 'config'),
            XDG_CACHE_HOME: join(engine.home, 'cache'),
            XDG_DATA_HOME: join(engine.home, 'data'),
            // No session bus and no accessibility bus to look for: looking
            // can hang a start on a loaded machine, and nothing here needs them.
            DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(engine.home, 'no-session-bus')}`,
            NO_AT_BRIDGE: '1',
        };
        const driver = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
        let log = '';
        driver.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
        const failed = new Promise((resolve, reject) => {
            driver.once('error', reject);
            driver.once('exit', (code) => reject(new Error(`WebKitWebDriver ended (${code}): ${log}`)));
        });
        failed.catch(() => {});
        const session = new Session(driver, `http://127.0.0.1:${port}`);
        try {
            for (let ready = false; !ready;) {
                ready = await Promise.race([session.status(), failed]);
                if (!ready) await pause(50);
            }
            const created = await session.call('POST', '/session', {
                capabilities: {
                    alwaysMatch: {
                        'webkitgtk:browserOptions': { binary: engine.browser, args: ['--automation'] },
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

class Tab {
    constructor(session) {
        this.session = session;
        this.at = null;
    }

    async evaluate(fn, ...args) {
        const { value, error } = await this.session.run('/execute/async', { script: runner, args: [String(fn), args] });
        if (error) throw new Error(`in the page: ${error}`);
        return value;
    }

    async screenshot() {
        return decodePng(Buffer.from(await this.session.call('GET', `${this.session.path}/screenshot`), 'base64'));
    }

    // The driver keeps which buttons are held from one call to the next. A
    // press or release goes where the pointer is already; only a new place
    // is a move first, so that no move comes with a press at the same place.
    async mouse(type, [x, y], { button = 'left' } = {}) {
        const place = [Math.round(x), Math.round(y)];
        const actions = [];
        if (type === 'move' || !this.at || place[0] !== this.at[0] || place[1] !== this.at[1]) {
            actions.push({ type: 'pointerMove', x: place[0], y: place[1], origin: 'viewport', duration: 0 });
        }
        if (type === 'down') actions.push({ type: 'pointerDown', button: buttons[button] });
        else if (type === 'up') actions.push({ type: 'pointerUp', button: buttons[button] });
        else if (type !== 'move') throw new Error(`no mouse event ${type}`);
        await this.session.run('/actions', {
            actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
        });
        this.at = place;
    }

    async keys(actions) {
        await this.session.run('/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }

    key(key) {
        const value = keyValue(key);
        return this.keys([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
    }

    keyDown(key) {
        return this.keys([{ type: 'keyDown', value: keyValue(key) }]);
    }

    keyUp(key) {
        return this.keys([{ type: 'keyUp', value: keyValue(key) }]);
    }

    async type(text) {
        const active = await this.session.call('GET', `${this.session.path}/element/active`);
        const id = Object.values(active)[0];
        await this.session.run(`/element/${id}/value`, { text });
    }

    async close() {
        await this.session.end();
    }
}

// The page's viewport at this window size, in CSS pixels.
const measure = `return [innerWidth, innerHeight, document.documentElement.clientWidth, document.documentElement.clientHeight]`;

export async function start({ ratio = 1 } = {}) {
    const dir = mkdtempSync(join(tmpdir(), 'quintora-webkit-'));
    let x;
    try {
        x = await startX();
    } catch (error) {
        rmSync(dir, { recursive: true, force: true });
        throw error;
    }
    const tabs = new Set();
    const engine = {
        name: 'webkit',
        cannot,
        ratio,
        display: x.display,
        home: dir,
        browser: browserPath(),

        // Each tab is a browser of its own: a WebDriver server and its one
        // session, whose MiniBrowser has one window. The ratio is the
        // browser's screen's (GDK_SCALE), so any ratio can be had in any
        // tab; with none asked for, the engine's own.
        async open(url, { width = 917, height = 687, ratio: tabRatio = ratio } = {}) {
            const session = await Session.start(engine, tabRatio);
            const tab = new Tab(session);
            tabs.add(tab);
            const close = tab.close.bind(tab);
            tab.close = async () => {
                tabs.delete(tab);
                await close();
            };
            try {
                await session.run('/url', { url: 'about:blank' });
                // The window holds the toolbar and the web view: the web
                // view is sized by the window less what the toolbar takes.
                let rect = { width, height };
                for (let tries = 0; ; tries++) {
                    await session.run('/window/rect', rect);
                    const [w, h] = await session.run('/execute/sync', { script: measure, args: [] });
                    if (w === width && h === height) break;
                    if (tries === 4) throw new Error(`the viewport is ${w} × ${h}, not ${width} × ${height}`);
                    rect = { width: rect.width + width - w, height: rect.height + height - h };
                }
                await session.run('/url', { url });
            } catch (error) {
                await tab.close();
                throw error;
            }
            return tab;
        },

        async close() {
            for (const tab of [...tabs]) await tab.close();
            await stop(x.xvfb);
            rmSync(dir, { recursive: true, force: true });
        },
    };
    return engine;
}
