// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The printed page: the board in its design layout as one SVG, shown only in
// print and fitted to the paper by its view box. It is kept current while the
// board is used, so a print needs no script at the time it is made: text
// stays text in the page's own faces, the canvas is filled squares and its
// lines are lines, sharp at any zoom.

import { designTable } from './designTable.js';
import { ChoiceMark, ControlEdge, cssColour, designFont, faceList, fontCss, markTop } from './layout.js';

const Svg = 'http://www.w3.org/2000/svg';

function svg(tag, attributes, parent) {
    const e = document.createElementNS(Svg, tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    parent?.append(e);
    return e;
}

// A text's box in its font as the page lays it out: its width, the height of
// its line and where the baseline lies in it, in CSS pixels.
class TextMeasure {
    constructor() {
        this.element = document.createElement('div');
        this.element.className = 'measure';
        this.element.setAttribute('aria-hidden', 'true');
        this.text = document.createElement('span');
        this.baseline = document.createElement('span');
        this.baseline.className = 'baseline';
        this.element.append(this.text, this.baseline);
        document.body.append(this.element);
        this.known = new Map();
    }

    // Faces that arrive later measure otherwise.
    forget() {
        this.known.clear();
    }

    of(text, font) {
        const key = `${font}\n${text}`;
        let box = this.known.get(key);
        if (!box) {
            this.element.style.font = font;
            this.text.textContent = text;
            const all = this.element.getBoundingClientRect();
            const base = this.baseline.getBoundingClientRect();
            box = { width: this.text.getBoundingClientRect().width, height: all.height, baseline: base.top - all.top };
            this.known.set(key, box);
        }
        return box;
    }
}

// The page the print shows. `stateOf(name)` gives a control as the board last
// said (stateMirror.js); `flush()` has the
// canvas view take what the board changed.
export class PrintedPage {
    constructor(core, board, stateOf, flush) {
        this.core = core;
        this.board = board;
        this.stateOf = stateOf;
        this.flush = flush;
        this.measure = new TextMeasure();
        this.element = document.createElement('div');
        this.element.id = 'printPage';
        this.element.setAttribute('aria-hidden', 'true');
        document.body.append(this.element);
        this.blocks = null;
        this.dirty = true;
        this.held = false;
        this.framePending = false;
        // Not made before the board's first frame is shown.
        this.waiting = true;
        requestAnimationFrame(() => {
            this.waiting = false;
            this.schedule();
        });
        // A print from the browser's own menu, with script still running.
        window.addEventListener('beforeprint', () => this.update());
        matchMedia('print').addEventListener('change', (e) => {
            if (e.matches)
                this.update();
        });
        document.fonts?.ready.then(() => {
            this.measure.forget();
            this.changed();
        });
    }

    // After each event: `controls` when the board's controls changed. The
    // page is made again at the next frame if anything on paper changed, or
    // once a press is let go, so a drag costs nothing here.
    changed(controls = true) {
        this.dirty = this.dirty || controls;
        this.schedule();
    }

    // Whether a press on the canvas is held.
    setHeld(held) {
        this.held = held;
        this.schedule();
    }

    schedule() {
        if (this.held || this.framePending || this.waiting)
            return;
        this.framePending = true;
        requestAnimationFrame(() => {
            this.framePending = false;
            if (!this.held)
                this.update();
        });
    }

    // Makes the page again now, if anything on it changed.
    update() {
        this.flush();
        const stale = this.core.takePageStale();
        if (!this.dirty && !stale.image && !stale.overlay)
            return;
        this.dirty = false;
        if (!this.blocks || stale.image)
            this.blocks = this.canvasBlocks();
        const page = svg('svg', {
            viewBox: `0 0 ${designTable.width} ${designTable.height}`,
            preserveAspectRatio: 'xMidYMid meet',
        });
        svg('rect', { width: designTable.width, height: designTable.height, fill: cssColour(designTable.back) }, page);
        const gamen = this.board.gamen.entry;
        const canvas = svg('svg', { x: gamen.rect[0], y: gamen.rect[1], width: gamen.rect[2], height: gamen.rect[3], overflow: 'hidden' });
        canvas.append(this.blocks);
        this.addOverlay(canvas);
        // The form's controls lie beside the canvas; the canvas's own labels above its lines.
        for (const c of this.board.controls.values()) {
            const state = this.stateOf(c.entry.name);
            if (c !== this.board.gamen && state?.visible)
                this.addControl(c.entry.parent === gamen.name ? canvas : page, c.entry, state);
        }
        page.append(canvas);
        this.element.replaceChildren(page);
    }

    // The image: its commonest colour under all of it, then one path a colour.
    canvasBlocks() {
        const { ground, blocks } = this.core.pageBlocks();
        const group = svg('g', {});
        const { rect } = this.board.gamen.entry;
        svg('rect', { width: rect[2], height: rect[3], fill: ground }, group);
        for (let i = 0; i < blocks.length;) {
            const colour = blocks[i].colour;
            let d = '';
            for (; i < blocks.length && blocks[i].colour === colour; ++i) {
                const { x, y, width, height } = blocks[i];
                d += `M${x} ${y}h${width}v${height}h${-width}z`;
            }
            svg('path', { d, fill: colour }, group);
        }
        return group;
    }

    addOverlay(canvas) {
        const { lines, circles } = this.core.pageOverlay();
        for (const { x1, y1, x2, y2, width, colour } of lines)
            svg('line', { x1, y1, x2, y2, stroke: colour, 'stroke-width': width, 'stroke-linecap': 'round' }, canvas);
        for (const { cx, cy, r, width, colour } of circles)
            svg('circle', { cx, cy, r, fill: 'none', stroke: colour, 'stroke-width': width }, canvas);
    }

    addControl(parent, entry, state) {
        const { enabled, value, text, left, top } = state;
        const [x, y, w, h] = entry.rect;
        const font = designFont(entry);
        switch (entry.class) {
        case 'QPushButton': {
            const bold = { ...font, bold: !!value };
            svg('rect', { x: x + 0.5, y: y + 0.5, width: w - 1, height: h - 1, rx: 2, fill: '#f8f8f8', stroke: ControlEdge }, parent);
            const box = this.measure.of(entry.text, fontCss(bold));
            this.addText(parent, entry.text, bold, x + w / 2, y + (h - box.height) / 2 + box.baseline, entry, 'middle');
            break;
        }
        case 'QCheckBox':
        case 'QRadioButton': {
            const { side, gap } = ChoiceMark;
            const my = y + markTop(h, side);
            const fill = enabled ? ChoiceMark.fill : ChoiceMark.disabledFill;
            if (entry.class === 'QCheckBox') {
                svg('rect', { x: x + 0.5, y: my + 0.5, width: side - 1, height: side - 1, fill, stroke: ChoiceMark.boxEdge }, parent);
                if (value) {
                    svg('path', {
                        d: ChoiceMark.tick, transform: `translate(${x} ${my})`, fill: 'none',
                        stroke: enabled ? ChoiceMark.ink : ChoiceMark.disabledInk, 'stroke-width': 2,
                    }, parent);
                }
            } else {
                svg('circle', { cx: x + side / 2, cy: my + side / 2, r: side / 2 - 0.5, fill, stroke: ChoiceMark.roundEdge }, parent);
                if (value)
                    svg('circle', { cx: x + side / 2, cy: my + side / 2, r: ChoiceMark.dot / 2, fill: enabled ? ChoiceMark.dotInk : ChoiceMark.disabledInk }, parent);
            }
            const box = this.measure.of(entry.text, fontCss(font));
            this.addText(parent, entry.text, font, x + side + gap, y + (h - box.height) / 2 + box.baseline, entry);
            break;
        }
        case 'QLabel': {
            const shown = entry.name === 'Label7' ? this.fitName(text, font) : text;
            const box = this.measure.of(shown, fontCss(font));
            let lx = Math.round(left), ly = Math.round(top);
            if (entry.align === 'right') {
                const sign = designTable.controls.find((c) => c.name === `Label6_${entry.index}`);
                if (sign)
                    lx = this.core.valueLeft(entry.index, box.width);
            }
            if (entry.back) {
                const c = this.board.controls.get(entry.name);
                const [bw, bh] = c.sizedToText ? [box.width, box.height] : [w, h];
                svg('rect', { x: lx, y: ly, width: bw, height: bh, fill: cssColour(entry.back) }, parent);
            }
            this.addText(parent, shown, font, lx, ly + box.baseline, entry);
            break;
        }
        }
    }

    addText(parent, text, font, x, baseline, entry, anchor = 'start') {
        if (!text)
            return;
        const t = svg('text', {
            x, y: baseline,
            'font-family': faceList(font),
            'font-size': font.points * 4 / 3,
            'font-weight': font.bold ? 'bold' : 'normal',
            fill: cssColour(entry.color ?? designTable.color),
            'text-anchor': anchor,
        }, parent);
        // Runs of blanks, as in " 61" and "合　計", stay as they are.
        t.setAttributeNS('http://www.w3.org/XML/1998/namespace', 'xml:space', 'preserve');
        t.textContent = text;
    }

    // The name on one line, measured as the paper shows it.
    fitName(text, font) {
        const css = fontCss(font);
        return this.core.cutName(text, (shown) => this.measure.of(shown, css).width);
    }
}

// The browser's print dialog, which also saves the page as a PDF.
export function printPage(printed) {
    printed.update();
    window.print();
}
