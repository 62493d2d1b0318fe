// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What a PDF holds, read with poppler's tools.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

function withFile(pdf, work) {
    const dir = mkdtempSync(join(tmpdir(), 'quintora-pdf-'));
    try {
        const file = join(dir, 'page.pdf');
        writeFileSync(file, pdf);
        return work(file, dir);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// The number of pages and the first page's size in points, as shown (turned).
export function pdfInfo(pdf) {
    return withFile(pdf, (file) => {
        const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
        const pages = Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
        const [, w, h] = /^Page size:\s+([\d.]+) x ([\d.]+)/m.exec(info);
        const rotation = Number(/^Page rot:\s+(\d+)/m.exec(info)?.[1] ?? 0);
        const [width, height] = rotation % 180 ? [Number(h), Number(w)] : [Number(w), Number(h)];
        return { pages, width, height };
    });
}

export function pdfText(pdf) {
    return withFile(pdf, (file) => execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }));
}

// The first page as pixels at this resolution, without smoothing its images.
export function pdfPixels(pdf, dpi) {
    return withFile(pdf, (file, dir) => {
        execFileSync('pdftoppm', ['-r', String(dpi), '-png', '-singlefile', '-f', '1', '-l', '1', file, join(dir, 'page')]);
        return decodePng(readFileSync(join(dir, 'page.png')));
    });
}
