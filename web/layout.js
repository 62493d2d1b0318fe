// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a page: every control of the design table at its design
// rectangle times one scale s that fits the viewport, centred on the back
// colour; below half size the board keeps that size and the page scrolls.
// The rule, and the smallest text, are the core's; `core` is its exports.

import { designTable } from './designTable.js';

// The toolkit's font size where the form names none.
const DefaultPoints = 9;
// The degree signs keep their design box; every other label is as large as its text.
const FixedSizeLabels = new Set(['Label6']);
// The angle rows' captions, coloured as the sectors they name: the colour
// keeps its meaning where the system's colours replace the others.
const SectorCaptions = new Set(['Label3']);
// The vertices' letters, which the board moves. A glyph's ink may pass its
// advance (Ａ's serifs do, by a pixel), and an engine may repaint only what
// it takes for a letter's box where the letter was: a shadow of no colour
// this part of its em wide gives the box room for all its ink.
const MovedLabels = new Set(['Label2']);
const InkRoom = 1 / 8;
// Faces the form names that the page carries under the same names.
const FallbackFaces = ', sans-serif';

// A colour of the design table, [red, green, blue], as CSS and SVG take it.
export const cssColour = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
// The face of every control the form gives none.
const formFamily = designTable.controls.find((c) => c.font?.family)?.font.family;

// A control's font at the design size: face, points and weight.
export function designFont(entry) {
    return { family: entry.font?.family ?? formFamily, points: entry.font?.points ?? DefaultPoints, bold: !!entry.font?.bold };
}

const shade = (f) => cssColour(designTable.back.map((c) => Math.round(c / f)));
// What the desktop's style draws a control's edge in: the window's colour, darker.
export const ControlEdge = shade(1.4);

// The mark of a check box and of an option button as the desktop's style
// draws it: its side, the room before the caption, the diameter of the dot
// (at that side), the tick as a path in a box of that side, and the colours:
// a box's edge a little lighter than the other controls'.
export const ChoiceMark = {
    side: 14,
    gap: 6,
    dot: 6,
    tick: 'M3 6.5l3 4.5l5-8',
    boxEdge: shade(1.4 / 1.1),
    roundEdge: ControlEdge,
    fill: '#ffffff',
    disabledFill: '#efefef',
    ink: '#000000',
    dotInk: '#404040',
    disabledInk: '#b6b6b6',
};

// The mark's top within a choice of this height.
export const markTop = (height, side) => Math.floor((height - side) / 2);

// The tick in a colour, as a picture the style sheet can lay on the box.
function tickImage(colour) {
    const { side, tick } = ChoiceMark;
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}">`
        + `<path d="${tick}" fill="none" stroke="${colour}" stroke-width="2"/></svg>`;
    return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}

// The face with the fallback as a list of faces, and the whole as a CSS font.
export const faceList = (font) => `"${font.family}"${FallbackFaces}`;
export const fontCss = (font) => `${font.bold ? 'bold' : 'normal'} ${font.points}pt ${faceList(font)}`;

function makeControl(entry, descriptions) {
    let element;
    let input = null;
    switch (entry.class) {
    case 'QPushButton':
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = entry.text;
        break;
    case 'QCheckBox':
    case 'QRadioButton': {
        element = document.createElement('label');
        element.className = 'choice';
        input = document.createElement('input');
        input.type = entry.class === 'QCheckBox' ? 'checkbox' : 'radio';
        // All option buttons form one exclusive group.
        if (input.type === 'radio')
            input.name = 'options';
        input.checked = !!entry.checked;
        const caption = document.createElement('span');
        caption.textContent = entry.text;
        element.append(input, caption);
        break;
    }
    case 'QLabel':
        element = document.createElement('div');
        element.className = 'label';
        if (SectorCaptions.has(entry.array ?? entry.name))
            element.classList.add('sector-caption');
        element.textContent = entry.text ?? '';
        break;
    default:
        // The canvas: a picture the keyboard can reach after the right-hand column.
        element = document.createElement('div');
        element.id = entry.name;
        element.tabIndex = 0;
        element.setAttribute('role', 'img');
        break;
    }
    const target = input ?? element;
    if (entry.accessibleName)
        target.setAttribute('aria-label', entry.accessibleName);
    if (entry.accessibleDescription) {
        const d = document.createElement('div');
        d.id = `${entry.name}-description`;
        d.className = 'unseen';
        d.textContent = entry.accessibleDescription;
        descriptions.append(d);
        target.setAttribute('aria-describedby', d.id);
    }
    if (entry.color)
        element.style.color = cssColour(entry.color);
    if (entry.back)
        element.style.backgroundColor = cssColour(entry.back);
    if (entry.font?.family)
        element.style.fontFamily = `"${entry.font.family}"${FallbackFaces}`;
    if (entry.font?.bold)
        element.style.fontWeight = 'bold';
    return { entry, element, input, bold: !!entry.font?.bold, sizedToText: entry.class === 'QLabel' && !FixedSizeLabels.has(entry.array ?? entry.name) };
}

// Builds every control of the form inside `root`, focusable ones in the
// desktop's Tab order and the canvas after them.
export function createBoard(root) {
    document.body.style.backgroundColor = cssColour(designTable.back);
    root.style.color = cssColour(designTable.color);
    root.style.setProperty('--window-back', cssColour(designTable.back));
    // The dialogs too speak in the form's face.
    document.body.style.fontFamily = root.style.fontFamily = `"${formFamily}"${FallbackFaces}`;
    const marks = { '--box-edge': ChoiceMark.boxEdge, '--round-edge': ChoiceMark.roundEdge, '--fill': ChoiceMark.fill,
        '--disabled-fill': ChoiceMark.disabledFill, '--dot': ChoiceMark.dotInk, '--disabled-dot': ChoiceMark.disabledInk,
        '--tick': tickImage(ChoiceMark.ink), '--disabled-tick': tickImage(ChoiceMark.disabledInk) };
    for (const [name, value] of Object.entries(marks))
        root.style.setProperty(name, value);
    const descriptions = document.createElement('div');
    descriptions.className = 'unseen';
    const controls = new Map();
    for (const entry of designTable.controls)
        controls.set(entry.name, makeControl(entry, descriptions));
    const canvasName = designTable.controls.find((c) => c.class === 'Gamen').name;
    const order = [...designTable.tabOrder, canvasName];
    for (const entry of designTable.controls) {
        if (!order.includes(entry.name))
            order.push(entry.name);
    }
    // What stands on the canvas, in a layer of its own that can be cut at
    // the canvas's edges while the canvas's focus ring is not.
    const overlay = document.createElement('div');
    overlay.className = 'overlay';
    controls.get(canvasName).element.append(overlay);
    for (const name of order) {
        const c = controls.get(name);
        const parent = c.entry.parent === canvasName ? overlay : root;
        parent.append(c.element);
    }
    root.append(descriptions);
    return { root, controls, gamen: controls.get(canvasName), scale: 1, origin: { x: 0, y: 0 }, unaligned: new Set() };
}

// The scale, the board's corner in the page and whether the page scrolls,
// for a viewport of w x h CSS pixels, with the scrolled board's size.
export function boardGeometry(core, w, h, scrollBar = 0) {
    const fit = core.fit(w, h, scrollBar);
    return {
        s: fit.scale, x: fit.left, y: fit.top, scrolls: fit.scrolls, width: fit.boardWidth, height: fit.boardHeight,
        viewWidth: fit.viewWidth, viewHeight: fit.viewHeight,
    };
}

// How much of the viewport a scroll bar takes: none where the bars lie over
// the page, as on phones and tablets.
let barWidth;
function scrollBarWidth() {
    if (barWidth === undefined) {
        const probe = document.createElement('div');
        probe.style.cssText = 'position:absolute;top:-200px;width:100px;height:100px;overflow:scroll;visibility:hidden';
        document.body.append(probe);
        barWidth = probe.offsetWidth - probe.clientWidth;
        probe.remove();
    }
    return barWidth;
}

// Rounded as the desktop rounds a control's edges, in CSS pixels.
function scaledRect(rect, s, origin) {
    const left = Math.round(origin.x + rect[0] * s), top = Math.round(origin.y + rect[1] * s);
    const right = Math.round(origin.x + (rect[0] + rect[2]) * s);
    const bottom = Math.round(origin.y + (rect[1] + rect[3]) * s);
    return { left, top, width: right - left, height: bottom - top };
}

function fontPoints(core, entry, s) {
    return core.textPoints(entry.font?.points ?? DefaultPoints, s);
}

function place(board, core, c) {
    const s = board.scale;
    const inCanvas = c.entry.parent === board.gamen.entry.name;
    const r = scaledRect(c.position ?? c.entry.rect, s, inCanvas ? { x: 0, y: 0 } : board.origin);
    const style = c.element.style;
    if (!c.sizedToText) {
        style.width = `${r.width}px`;
        style.height = `${r.height}px`;
    }
    const points = fontPoints(core, c.entry, s);
    style.fontSize = `${points}pt`;
    if (c.input) {
        // The check mark and the dot grow with their captions.
        const side = `${Math.max(1, Math.round(ChoiceMark.side * s))}px`;
        c.input.style.width = side;
        c.input.style.height = side;
        c.input.style.borderWidth = `${Math.max(1, Math.round(s))}px`;
        // Where the room above and below is odd, the desktop puts the spare pixel below.
        c.input.style.marginTop = `${markTop(r.height, parseInt(side, 10))}px`;
        c.element.style.gap = `${Math.max(1, Math.round(ChoiceMark.gap * s))}px`;
    }
    if (MovedLabels.has(c.entry.array)) {
        // In whole device pixels, as the letter's box is.
        const ratio = board.ratio ?? 1;
        style.boxShadow = `0 0 0 ${Math.ceil(points * 4 / 3 * InkRoom * ratio) / ratio}px transparent`;
    }
    // Last: a letter's layer is measured in its font.
    position(board, c);
}

// Where the control stands in its parent: all a move of it changes.
function position(board, c) {
    const s = board.scale;
    const inCanvas = c.entry.parent === board.gamen.entry.name;
    const r = scaledRect(c.position ?? c.entry.rect, s, inCanvas ? { x: 0, y: 0 } : board.origin);
    const style = c.element.style;
    if (inCanvas) {
        // Moved by the compositor alone, a letter follows its vertex at every
        // frame of a drag; at a whole device pixel, so that the layer is not
        // resampled into the canvas's pixels around it.
        const ratio = board.ratio ?? 1, corner = scaledRect(board.gamen.entry.rect, s, board.origin);
        const snap = (at, from) => (Math.round((from + at) * ratio) - from * ratio) / ratio;
        style.transform = `translate(${snap(r.left, corner.left)}px, ${snap(r.top, corner.top)}px)`;
        if (c.sizedToText && c.position)
            layerOfItsOwn(c, ratio);
    } else {
        style.left = `${r.left}px`;
        style.top = `${r.top}px`;
    }
    if (c.entry.align === 'right')
        placeRightAligned(board, c);
}

// A value sized to its text stands where the core puts it by its degree
// sign, once every text is in: placed by alignValues().
function placeRightAligned(board, c) {
    board.unaligned.add(c);
}

// Places the values whose texts changed: every width read before any place
// is written, so that the page is laid out once, not once a value. A hidden
// value has no width; it is placed once it is shown.
export function alignValues(board, core) {
    const s = board.scale;
    const widths = [...board.unaligned].filter((c) => !c.element.hidden).map((c) => [c, textWidth(c)]);
    board.unaligned.clear();
    for (const [c, width] of widths) {
        const sign = board.controls.get(`Label6_${c.entry.index}`);
        if (!sign)
            continue;
        const left = core.valueLeft(c.entry.index, width / s);
        c.element.style.left = `${Math.round(board.origin.x + left * s)}px`;
    }
}

// A value's width in CSS pixels, read from the page once for each text at
// each layout: a read after the text changed would lay the page out, at
// every frame of a drag.
function textWidth(c) {
    const text = c.element.textContent;
    c.widths ??= new Map();
    let width = c.widths.get(text);
    if (width === undefined) {
        width = c.element.getBoundingClientRect().width;
        c.widths.set(text, width);
    }
    return width;
}

// A letter the board moves stands in a layer of its own, which the
// compositor moves without the page being laid out or painted again. The
// layer's box is its text's, grown to whole device pixels: an edge inside a
// pixel would blend into the canvas's pixels.
function layerOfItsOwn(c, ratio) {
    const style = c.element.style;
    if (c.box)
        return;
    style.width = style.height = '';
    const r = c.element.getBoundingClientRect();
    const whole = (v) => `${Math.ceil(v * ratio - 1e-6) / ratio}px`;
    c.box = { width: whole(r.width), height: whole(r.height) };
    style.width = c.box.width;
    style.height = c.box.height;
    style.willChange = 'transform';
}

// Lays the board out for a viewport of w x h CSS pixels.
export function fitBoard(board, core, w, h) {
    const g = boardGeometry(core, w, h, scrollBarWidth());
    board.scale = g.s;
    board.origin = { x: g.x, y: g.y };
    board.ratio = window.devicePixelRatio || 1;
    document.body.classList.toggle('scrolls', g.scrolls);
    // Where the board fits, the page is the viewport, never a pixel more, even
    // where the scale times the design's size rounds up past it.
    // Where it scrolls, no further than the board needs: a bar one way takes
    // its room from the other.
    board.root.style.width = `${g.scrolls ? Math.max(g.viewWidth, g.width) : w}px`;
    board.root.style.height = `${g.scrolls ? Math.max(g.viewHeight, g.height) : h}px`;
    for (const c of board.controls.values()) {
        // Another scale, or the page's faces now there.
        c.widths?.clear();
        c.box = null;
        place(board, core, c);
    }
    alignValues(board, core);
    return g;
}

// The control's place inside its parent, in the design's pixels.
export function moveControl(board, name, x, y) {
    const c = board.controls.get(name);
    c.position = [x, y, 0, 0];
    position(board, c);
}

export function setText(board, name, text) {
    const c = board.controls.get(name);
    if (c.element.textContent === text)
        return;
    c.element.textContent = text;
    c.box = null;
    if (c.entry.align === 'right')
        placeRightAligned(board, c);
}

export function setVisible(board, name, visible) {
    const c = board.controls.get(name);
    c.element.hidden = !visible;
    if (visible && c.entry.align === 'right')
        placeRightAligned(board, c);
}

// The canvas's rectangle on the page, in CSS pixels, rounded as every control's.
export function canvasRect(board) {
    return scaledRect(board.gamen.entry.rect, board.scale, board.origin);
}
