// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A plain HTTP server for one folder, on the loopback address only, that
// records every request it answers.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
};

export async function serveFolder(root) {
    const requests = [];
    const server = createServer(async (request, response) => {
        requests.push(request.url);
        const path = normalize(join(root, decodeURIComponent(new URL(request.url, 'http://host').pathname)));
        if (request.method !== 'GET' || !(path + sep).startsWith(normalize(root + sep))) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(path);
            response.writeHead(200, { 'content-type': types[extname(path)] ?? 'application/octet-stream' }).end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => {
            server.closeAllConnections();
            return new Promise((resolve) => server.close(resolve));
        },
    };
}
