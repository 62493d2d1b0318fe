// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's page as the tests see it: where it is, where its design puts
// things, how a viewport scales them, how its canvas compares with the
// desktop's, and the native core's images of a script.
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { decodePng, encodePng, pixel } from './png.mjs';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

// QUINTORA_WEB_PAGE names another build of the page.
export const boardFile = resolve(process.env.QUINTORA_WEB_PAGE ?? join(repo, 'build/web/quintora.html'));
export const boardUrl = pathToFileURL(boardFile).href;

// Where this checkout has no way yet to build the page, its tests are
// skipped; once it has, a missing page fails them.
export const noBoard = existsSync(boardFile) || existsSync(join(repo, 'scripts/build-web'))
    ? false
    : 'this checkout has no scripts/build-web to make the page yet';

export const ready = { skip: noBoard };

const form = readFileSync(join(repo, 'window/Form1.ui'), 'utf8');

// A control's rectangle in the design, in its parent's pixels (the letters:
// in the canvas's), as the desktop's form file gives it.
export function designRect(name) {
    const at = form.indexOf(`name="${name}"`);
    if (at < 0) throw new Error(`no ${name} in the form`);
    const rect = /<rect>\s*<x>(-?\d+)<\/x>\s*<y>(-?\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/.exec(form.slice(at));
    const [x, y, width, height] = rect.slice(1).map(Number);
    return { x, y, width, height };
}

// A control's caption in the design.
export function designCaption(name) {
    const at = form.indexOf(`name="${name}"`);
    const own = form.slice(at, form.indexOf('<widget', at + 1) >>> 0);
    return /<property name="text">\s*<string>([^<]*)<\/string>/.exec(own)?.[1];
}

// The design's push buttons, check boxes and option buttons, in its tab order.
export const designControls = [...form.matchAll(/<tabstop>(\w+)<\/tabstop>/g)].map(([, name]) => name)
    .filter((name) => /^(Command|Check|Option)/.test(name));

export const design = { width: 917, height: 687 };
export const canvasDesign = designRect('gamen');

// The board's scale and top-left corner in a viewport of this size, in CSS
// pixels, as the native core lays it out (QUINTORA_LAYOUT names another
// build's layout tool).
const layouts = new Map();
export function layoutFor(width, height) {
    const key = `${width}x${height}`;
    if (!layouts.has(key)) {
        const program = process.env.QUINTORA_LAYOUT ?? join(repo, 'build/tests/core/layout');
        if (!existsSync(program)) throw new Error(`no layout tool at ${program}: scripts/build.sh build makes it`);
        const [scale, left, top] = execFileSync(program, [String(width), String(height)], { encoding: 'utf8' }).trim().split(' ').map(Number);
        layouts.set(key, { scale, left, top });
    }
    return { ...layouts.get(key) };
}

// A canvas pixel's centre in CSS pixels of the viewport.
export function canvasPoint(layout, x, y) {
    return [
        layout.left + (canvasDesign.x + x + 0.5) * layout.scale,
        layout.top + (canvasDesign.y + y + 0.5) * layout.scale,
    ];
}

// The board's canvas element (the largest) and its place in CSS pixels, and
// the corner of the image in it: its parent's, which the element may pass by
// less than a device pixel to cover whole device pixels.
export async function canvasBox(page) {
    return page.evaluate(() => {
        const area = (e) => e.getBoundingClientRect().width * e.getBoundingClientRect().height;
        const canvas = [...document.querySelectorAll('canvas')].sort((a, b) => area(b) - area(a))[0];
        if (!canvas) return null;
        const { x, y, width, height } = canvas.getBoundingClientRect();
        const corner = canvas.parentElement.getBoundingClientRect();
        return {
            x, y, width, height, corner: [corner.x, corner.y],
            backingWidth: canvas.width, backingHeight: canvas.height, ratio: devicePixelRatio,
        };
    });
}

export function desktopScreenshot(name = 'screenshot.png') {
    return decodePng(readFileSync(join(repo, 'docs', name)));
}

const back = [0, 128, 0];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// The canvas of an image whose canvas starts at (left, top), canvas pixel
// (x, y), one image pixel per canvas pixel.
function canvasPixel(image, left, top, x, y) {
    return pixel(image, left + x, top + y);
}

// The letters' ink in the desktop's image: where its pixels are not the
// canvas green within each letter's label, widened by the few pixels that
// another engine's glyph edges may fall on. moved[k] is how far letter k
// has gone from its first place.
function letterAreas(desktop, moved) {
    const areas = [];
    for (let k = 0; k < 5; k++) {
        const label = { ...designRect(`Label2_${k}`) };
        label.x += moved[k]?.[0] ?? 0;
        label.y += moved[k]?.[1] ?? 0;
        let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
        for (let y = label.y; y < label.y + label.height; y++) {
            for (let x = label.x; x < label.x + label.width; x++) {
                if (!same(canvasPixel(desktop, canvasDesign.x, canvasDesign.y, x, y), back)) {
                    x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
                }
            }
        }
        areas.push({ letter: k, x0: x0 - 2, y0: y0 - 2, x1: x1 + 2, y1: y1 + 2 });
    }
    return areas;
}

// Where the ink of a letter lies, and how much there is: pixels weighed by
// how far they are from the canvas green.
function ink(image, left, top, area) {
    let weight = 0, sx = 0, sy = 0;
    for (let y = area.y0; y <= area.y1; y++) {
        for (let x = area.x0; x <= area.x1; x++) {
            const [r, g, b] = canvasPixel(image, left, top, x, y);
            const w = (Math.abs(r - back[0]) + Math.abs(g - back[1]) + Math.abs(b - back[2])) / 3;
            weight += w; sx += w * x; sy += w * y;
        }
    }
    return { weight, centre: [sx / weight, sy / weight] };
}

// Compares the page's canvas (at one device pixel per canvas pixel, its
// top-left corner at (left, top) of the page's image) with the desktop's:
// every pixel the same, except within the letters, whose ink must stand at
// the same place and be about as heavy. Returns the differences found.
export function compareWithDesktop(pageImage, left, top, desktop = desktopScreenshot(), moved = {}) {
    const areas = letterAreas(desktop, moved);
    const inLetter = (x, y) => areas.some((a) => x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1);
    const differing = [];
    for (let y = 0; y < canvasDesign.height; y++) {
        for (let x = 0; x < canvasDesign.width; x++) {
            if (inLetter(x, y)) continue;
            const got = canvasPixel(pageImage, left, top, x, y);
            const want = canvasPixel(desktop, canvasDesign.x, canvasDesign.y, x, y);
            if (!same(got, want)) differing.push({ x, y, got, want });
        }
    }
    const letters = areas.map((area) => {
        const got = ink(pageImage, left, top, area);
        const want = ink(desktop, canvasDesign.x, canvasDesign.y, area);
        return {
            letter: 'ＡＢＣＤＥ'[area.letter],
            shift: Math.hypot(got.centre[0] - want.centre[0], got.centre[1] - want.centre[1]),
            weight: got.weight / want.weight,
        };
    });
    const misplaced = letters.filter((l) => !(l.shift <= 1.5 && l.weight > 0.75 && l.weight < 1.33));
    return { differing, letters, misplaced };
}

// A short account of a comparison for a failure message.
export function describe({ differing, misplaced }) {
    const some = differing.slice(0, 5).map(({ x, y, got, want }) => `(${x}, ${y}) ${got} not ${want}`);
    return `${differing.length} canvas pixels differ${some.length ? ': ' + some.join('; ') : ''}`
        + (misplaced.length ? `; letters not as on the desktop: ${JSON.stringify(misplaced)}` : '');
}

// A pixel well inside the sector at A in the desktop's first canvas: the
// page has drawn its canvas once it shows the same colour there.
export function sectorProbe(desktop = desktopScreenshot()) {
    const yellow = [255, 255, 0];
    for (let y = 0; y < canvasDesign.height; y++) {
        for (let x = 0; x < canvasDesign.width; x++) {
            const around = [[0, 0], [-2, 0], [2, 0], [0, -2], [0, 2]];
            if (around.every(([dx, dy]) => same(canvasPixel(desktop, canvasDesign.x, canvasDesign.y, x + dx, y + dy), yellow))) {
                return { x, y, colour: yellow };
            }
        }
    }
    throw new Error('no sector at A in the desktop screenshot');
}

// The centre of the pixels of one colour in the canvas of a page's image,
// in canvas pixels, for a canvas at this layout and device pixel ratio.
export function colourCentre(image, layout, ratio, colour) {
    let n = 0, sx = 0, sy = 0;
    const k = layout.scale * ratio;
    const x0 = Math.round((layout.left + canvasDesign.x * layout.scale) * ratio);
    const y0 = Math.round((layout.top + canvasDesign.y * layout.scale) * ratio);
    for (let y = y0; y < Math.min(image.height, y0 + canvasDesign.height * k); y++) {
        for (let x = x0; x < Math.min(image.width, x0 + canvasDesign.width * k); x++) {
            if (same(pixel(image, x, y), colour)) { n++; sx += x; sy += y; }
        }
    }
    return n ? [(sx / n - x0) / k, (sy / n - y0) / k] : null;
}

// A control's centre in the design, in CSS pixels of the viewport.
export function designCentre(name, layout = layoutFor(design.width, design.height)) {
    const r = designRect(name);
    return [layout.left + (r.x + r.width / 2) * layout.scale, layout.top + (r.y + r.height / 2) * layout.scale];
}

// QUINTORA_WEB_SHOTS names a folder for the pictures of a failing comparison.
export function keep(name, image) {
    const dir = process.env.QUINTORA_WEB_SHOTS;
    if (!dir || !image) return;
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, `${name}.png`), encodePng(image));
}

// The desktop program's window after a drag, made by the desktop build
// (QUINTORA_DESKTOP names another); made once for each drag, without holding
// up the tests running meanwhile.
const desktopWindows = new Map();
export function desktopAfterDrag(from, to) {
    const key = [...from, ...to].join(' ');
    if (!desktopWindows.has(key)) desktopWindows.set(key, desktopWindow(from, to));
    return desktopWindows.get(key);
}

async function desktopWindow(from, to) {
    const program = process.env.QUINTORA_DESKTOP ?? join(repo, 'build/quintora');
    if (!existsSync(program)) throw new Error(`no desktop board at ${program}: scripts/build.sh build makes it`);
    const dir = mkdtempSync(join(tmpdir(), 'quintora-desktop-'));
    try {
        const out = join(dir, 'window.png');
        const run = promisify(execFile)('bash', [join(repo, 'tests/web/desktop-window.sh'), program, out, ...from, ...to].map(String));
        run.child.stdout.pipe(process.stdout);
        run.child.stderr.pipe(process.stderr);
        await run;
        return decodePng(readFileSync(out));
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// The native core's image hash after each action of a script (the replay
// tool's format), given as a file or as its lines; with `views` ([k, phase]
// pairs), each line also holds the hashes of the canvas view at those
// geometries, after spaces; `options` are the tool's others, such as --board.
export function replay(script, views = [], options = []) {
    const program = process.env.QUINTORA_REPLAY ?? join(repo, 'build/tests/core/replay');
    if (!existsSync(program)) throw new Error(`no replay tool at ${program}: scripts/build.sh build makes it`);
    if (Array.isArray(script)) {
        const dir = mkdtempSync(join(tmpdir(), 'quintora-replay-'));
        try {
            writeFileSync(join(dir, 'script.txt'), script.join('\n') + '\n');
            return replay(join(dir, 'script.txt'), views, options);
        } finally {
            rmSync(dir, { recursive: true, force: true });
        }
    }
    const args = views.flatMap(([k, phase]) => ['--view', String(k), String(phase)]);
    return execFileSync(program, [...args, ...options, script], { encoding: 'utf8' }).trim().split('\n');
}

// The lesson's steps as the replay tool reads them, and the mouse buttons
// by its numbers.
export const lessonFile = join(repo, 'tests/scripts/lesson.txt');
export const lessonSteps = () => readFileSync(lessonFile, 'utf8').split('\n').filter((line) => line.trim() && !line.startsWith('#'));
export const mouseButtons = { 1: 'left', 2: 'right', 4: 'middle' };

// Compares two screens' canvas regions, device pixel for device pixel: the
// region of size [width, height] at `page` in the page's image and at
// `desktop` in the desktop's, except within the rectangles of `masks`
// (given relative to the region's corner), where the letters' glyphs fall
// and the two toolkits' type renderers differ. Returns the differences.
export function compareRegions(pageImage, [px, py], desktopImage, [dx, dy], [width, height], masks = []) {
    const masked = new Uint8Array(width * height);
    for (const m of masks) {
        for (let y = Math.max(0, m.y0); y <= Math.min(height - 1, m.y1); y++) {
            for (let x = Math.max(0, m.x0); x <= Math.min(width - 1, m.x1); x++) masked[y * width + x] = 1;
        }
    }
    const differing = [];
    let count = 0;
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            if (masked[y * width + x]) continue;
            const got = pixel(pageImage, px + x, py + y), want = pixel(desktopImage, dx + x, dy + y);
            if (!same(got, want)) {
                count++;
                if (differing.length < 5) differing.push({ x, y, got, want });
            }
        }
    }
    return { count, differing, masked: masked.reduce((n, v) => n + v, 0) };
}
