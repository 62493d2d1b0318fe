// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What a PDF holds, read with poppler's tools.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng, pixel } from './png.mjs';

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

// The first page as pixels at this resolution, the edges of its shapes not smoothed.
export function pdfPixels(pdf, dpi) {
    return withFile(pdf, (file, dir) => {
        execFileSync('pdftoppm', ['-r', String(dpi), '-aaVector', 'no', '-png', '-singlefile', '-f', '1', '-l', '1', file, join(dir, 'page')]);
        return decodePng(readFileSync(join(dir, 'page.png')));
    });
}

// The board's place on a rasterised page, to a fraction of a pixel, from the
// partly covered pixels at the edges of its light green: the white paper
// around it on each side and its size, in pixels.
export function boardOnPaper(image) {
    const covered = (x, y) => (255 - pixel(image, x, y)[0]) / (255 - 192);
    const midX = image.width >> 1, midY = image.height >> 1;
    let l = 0, r = image.width - 1, t = 0, b = image.height - 1;
    while (l < r && covered(l, midY) < 0.02) l++;
    while (r > l && covered(r, midY) < 0.02) r--;
    while (t < b && covered(midX, t) < 0.02) t++;
    while (b > t && covered(midX, b) < 0.02) b--;
    const left = l + 1 - covered(l, midY), top = t + 1 - covered(midX, t);
    const right = r + covered(r, midY), bottom = b + covered(midX, b);
    return { left, top, right: image.width - right, bottom: image.height - bottom, width: right - left, height: bottom - top };
}
