// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's site folder as a school puts it on a web server: served by a
// real static server, Python's, which sends Last-Modified and no cache
// rules, as most static hosts do.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, readdirSync, readFileSync, utimesSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { boardFile, repo } from './board.mjs';

export const siteFolder = join(dirname(boardFile), 'site');

// Serves the folder on 127.0.0.1, on a free port or the one given; every
// request it answers is in `requests` as "GET /path".
export async function serveStatic(root, port = 0) {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', root],
        { stdio: ['ignore', 'pipe', 'pipe'] });
    const requests = [];
    let log = '';
    server.stderr.on('data', (data) => {
        log += data;
        for (let at; (at = log.indexOf('\n')) >= 0; log = log.slice(at + 1)) {
            const request = /"(\w+ \S+) HTTP/.exec(log.slice(0, at));
            if (request) requests.push(request[1]);
        }
    });
    const ended = new Promise((resolve) => server.once('exit', resolve));
    const chosen = await new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (data) => {
            said += data;
            const serving = / port (\d+)/.exec(said);
            if (serving) resolve(Number(serving[1]));
        });
        ended.then(() => reject(new Error(`the static server did not start: ${said}${log}`)));
    });
    return {
        url: `http://127.0.0.1:${chosen}/`,
        port: chosen,
        requests,
        close: () => {
            server.kill();
            return ended;
        },
    };
}

// A copy of a folder whose files were last changed this many days ago: a
// browser keeps such files without asking for a tenth of their age.
export function agedCopy(from, to, days) {
    cpSync(from, to, { recursive: true });
    const then = new Date(Date.now() - days * 86_400_000);
    for (const name of readdirSync(to)) utimesSync(join(to, name), then, then);
    return to;
}

// The site folder made, as the build makes it, from another page.
export function assembleSite(page, out) {
    execFileSync(join(repo, 'scripts/assemble-site'),
        [out, page, join(repo, 'window/Form1.ui'), join(repo, 'packaging/quintora.svg'), join(repo, 'web/site/sw.js')],
        { stdio: 'ignore' });
    return out;
}

// The version a site folder's worker names its cache by.
export function siteVersion(folder) {
    return /"version": "(\w+)"/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
}

// The same board marked as another edition, made into a folder in `work` as
// the build makes it; made once for each folder.
const changed = new Map();
export function changedSiteIn(work) {
    if (!changed.has(work)) {
        const page = join(work, 'changed.html');
        writeFileSync(page, readFileSync(boardFile, 'utf8').replace('<meta charset="utf-8">', '<meta charset="utf-8">\n<meta name="edition" content="second">'));
        changed.set(work, assembleSite(page, join(work, 'changed-site')));
    }
    return changed.get(work);
}
