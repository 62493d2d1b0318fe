// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place the page meets the core's exports and memory. Every answer
// of the core is a batch of records, decoded here by the descriptor the
// core gives at start; texts go in as UTF-8 into the core's own buffer.

// How the descriptor's own record is laid out: known before anything is
// read, and checked against the descriptor itself.
const FieldRecord = {
    name: 'field', stride: 32,
    fields: [
        { name: 'record', kind: 3, offset: 0 },
        { name: 'name', kind: 3, offset: 8 },
        { name: 'kind', kind: 1, offset: 16 },
        { name: 'offset', kind: 1, offset: 20 },
        { name: 'stride', kind: 1, offset: 24 },
    ],
};
const Int = 1, Place = 2, Text = 3, Bytes = 4;

// A colour of the core, 0xrrggbb, as CSS and SVG take it.
const cssOf = (c) => `#${c.toString(16).padStart(6, '0')}`;

// `exports` is the runtime the core's loader gives.
export function createCoreInterface(exports) {
    const decoder = new TextDecoder();
    const encoder = new TextEncoder();
    let records = [FieldRecord];

    // The batch at that address: each record's name to the list of its
    // records; a list the call gave none of is missing.
    const decode = (at) => {
        const ints = exports.HEAP32, places = exports.HEAPF64, bytes = exports.HEAPU8;
        const h = at >> 2;
        const area = ints[h], lists = ints[h + 2];
        const batch = {};
        for (let l = 0, o = h + 3; l < lists; ++l, o += 3) {
            const record = records[ints[o]], list = batch[record.name] = [];
            for (let i = 0, base = ints[o + 2]; i < ints[o + 1]; ++i, base += record.stride) {
                const item = {};
                for (const f of record.fields) {
                    const p = base + f.offset;
                    switch (f.kind) {
                    case Int:
                        item[f.name] = ints[p >> 2];
                        break;
                    case Place:
                        item[f.name] = places[p >> 3];
                        break;
                    case Text: {
                        // Most of a move's texts are a label's that did not change.
                        const from = area + ints[p >> 2], length = ints[(p >> 2) + 1];
                        item[f.name] = length ? decoder.decode(bytes.subarray(from, from + length)) : '';
                        break;
                    }
                    case Bytes:
                        item[f.name] = new Uint8ClampedArray(bytes.buffer, area + ints[p >> 2], ints[(p >> 2) + 1]);
                        break;
                    }
                }
                list.push(item);
            }
        }
        return batch;
    };

    {
        const known = new Map();
        for (const { record, name, kind, offset, stride } of decode(exports._board_records()).field) {
            if (!known.has(record))
                known.set(record, { name: record, stride, fields: [] });
            known.get(record).fields.push({ name, kind, offset });
        }
        records = [...known.values()];
        if (JSON.stringify(records[0]) !== JSON.stringify(FieldRecord))
            throw new Error('The core describes its records otherwise than the page reads them.');
    }

    // Writes a text where the core reads it; its length in bytes.
    const textIn = (text) => {
        const room = text.length * 3;
        const at = exports._board_textIn(room);
        return encoder.encodeInto(text, exports.HEAPU8.subarray(at, at + room)).written;
    };
    const frameOf = (batch) => ({
        controls: batch.control ?? [],
        requests: batch.request ?? [],
        announcements: batch.announcement?.map((a) => a.text) ?? [],
        canvasWaiting: !!batch.frame[0].canvasWaiting,
    });
    const hashOf = (at) => decode(at).hash[0].text;

    return {
        // The board's start: its caption, the controls' names by id, which
        // buttons are tools, its key codes by the browser's names of the
        // keys, and the whole frame.
        start() {
            const batch = decode(exports._board_start());
            return {
                caption: batch.start[0].caption,
                names: batch.member.map((m) => m.name),
                toggles: batch.member.filter((m) => m.toggle).map((m) => m.id),
                keyCodes: Object.fromEntries(batch.keyCode.map((k) => [k.key, k.code])),
                frame: frameOf(batch),
            };
        },
        // What changed since the last frame: the controls (a label's text
        // where `textChanged`), the requests, the announcements, and whether
        // the canvas waits to be shown.
        takeFrame: () => frameOf(decode(exports._board_takeFrame())),

        mouseDown: (button, shift, x, y) => exports._board_mouseDown(button, shift, x, y),
        mouseMove: (button, shift, x, y) => exports._board_mouseMove(button, shift, x, y),
        mouseUp: (button, shift, x, y) => exports._board_mouseUp(button, shift, x, y),
        fingerDown: (id, shift, x, y) => exports._board_fingerDown(id, shift, x, y),
        fingerMove: (id, shift, x, y) => exports._board_fingerMove(id, shift, x, y),
        fingerUp: (id, shift, x, y) => exports._board_fingerUp(id, shift, x, y),
        keyDown: (code, shift, repeat) => exports._board_keyDown(code, shift, repeat),
        keyUp: (code, shift) => exports._board_keyUp(code, shift),
        gotFocus: () => exports._board_gotFocus(),
        lostFocus: () => exports._board_lostFocus(),
        click: (id) => exports._board_click(id),
        saveAsPdf: () => exports._board_saveAsPdf(),
        dialogOpens: () => exports._board_dialogOpens(),
        nameGiven: (name) => exports._board_nameGiven(textIn(name)),
        differsFromStart: () => !!exports._board_differsFromStart(),

        // The board in a viewport of w x h CSS pixels whose scroll bars
        // take `scrollBar` of them: scale, left, top, scrolls, boardWidth,
        // boardHeight, and viewWidth, viewHeight, what the bars leave.
        fit: (w, h, scrollBar = 0) => {
            const fit = decode(exports._layout_fit(w, h, scrollBar)).fit[0];
            return { ...fit, scrolls: !!fit.scrolls };
        },
        valueLeft: (row, textWidth) => exports._layout_valueLeft(row, textWidth),
        textPoints: (points, scale) => exports._layout_textPoints(points, scale),
        // The name on one line, cut where the core says; the page only
        // measures each text the core asks about: widthOf(text) in design
        // pixels.
        cutName(text, widthOf) {
            let cut = decode(exports._name_cut(textIn(text))).cut[0];
            while (cut.measuring)
                cut = decode(exports._name_measured(widthOf(cut.text))).cut[0];
            return cut.text;
        },

        // The canvas view at k device pixels a canvas pixel, its corner that
        // far into the first device pixel.
        setViewGeometry: (k, phaseX, phaseY, width, height) => exports._view_setGeometry(k, phaseX, phaseY, width, height),
        // Renders the next changed rectangles and hands each to `each` as
        // x, y, width, height and its RGBA pixels, valid during the call;
        // how many there were.
        renderView(each) {
            const rects = decode(exports._view_render()).rect ?? [];
            for (const r of rects)
                each(r);
            return rects.length;
        },

        // What changed for the printed page since it last asked:
        // { image, overlay }.
        takePageStale() {
            const stale = exports._board_takePageStale();
            return { image: !!(stale & 1), overlay: !!(stale & 2) };
        },
        // The canvas as its ground colour and squares, one colour's together.
        pageBlocks() {
            const batch = decode(exports._board_pageBlocks());
            return {
                ground: cssOf(batch.ground[0].colour),
                blocks: (batch.block ?? []).map((b) => ({ ...b, colour: cssOf(b.colour) })),
            };
        },
        // The lines and circles over the printed canvas, in canvas pixels.
        pageOverlay() {
            const batch = decode(exports._board_pageOverlay());
            const coloured = (o) => ({ ...o, colour: cssOf(o.colour) });
            return { lines: (batch.line ?? []).map(coloured), circles: (batch.circle ?? []).map(coloured) };
        },

        imageHash: () => hashOf(exports._board_imageHash()),
        viewHash: (k, phase) => hashOf(exports._view_hash(k, phase)),
    };
}
