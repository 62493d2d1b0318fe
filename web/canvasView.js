// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas on the page: an HTML canvas whose backing store is in device
// pixels. The core renders what changed (the image at k device pixels per
// canvas pixel, the lines and rings above it) into its own memory, and only
// those rectangles are copied in; colours go in as they are.

export class CanvasView {
    constructor(gamen, core) {
        this.core = core;
        this.canvas = document.createElement('canvas');
        this.canvas.setAttribute('aria-hidden', 'true');
        this.gamen = gamen;
        gamen.prepend(this.canvas);
        this.context = this.canvas.getContext('2d', { alpha: false, colorSpace: 'srgb' });
        this.geometry = null;
    }

    // The canvas element's place for a canvas of `rect` CSS pixels on the page
    // (its corner where the image starts) at `ratio` device pixels a CSS pixel.
    layout(rect, scale, ratio) {
        const k = scale * ratio;
        const cornerX = rect.left * ratio, cornerY = rect.top * ratio;
        const firstX = Math.floor(cornerX), firstY = Math.floor(cornerY);
        const width = Math.ceil(cornerX + rect.width * ratio) - firstX;
        const height = Math.ceil(cornerY + rect.height * ratio) - firstY;
        const g = { k, phaseX: cornerX - firstX, phaseY: cornerY - firstY, width, height };
        const style = this.canvas.style;
        style.left = `${(firstX - cornerX) / ratio}px`;
        style.top = `${(firstY - cornerY) / ratio}px`;
        style.width = `${width / ratio}px`;
        style.height = `${height / ratio}px`;
        // What lies over the canvas is cut at the device pixels the canvas
        // covers, not at its box: the browser may put the box's edge inside
        // a pixel, or snap it past the canvas's first row.
        const right = (firstX + width - cornerX - rect.width * ratio) / ratio;
        const bottom = (firstY + height - cornerY - rect.height * ratio) / ratio;
        this.gamen.style.setProperty('--device-box', `inset(${style.top} ${-right}px ${-bottom}px ${style.left})`);
        const same = this.geometry && Object.keys(g).every((key) => g[key] === this.geometry[key]);
        if (same)
            return;
        this.geometry = g;
        this.canvas.width = width;
        this.canvas.height = height;
        this.core.setViewGeometry(k, g.phaseX, g.phaseY, width, height);
        this.present();
    }

    // Copies in what the core reports as changed since the last call.
    present() {
        // A few rectangles at a time, so the core's buffer stays small even
        // when the whole canvas is drawn again.
        const put = (r) => this.context.putImageData(new ImageData(r.pixels, r.width, r.height), r.x, r.y);
        let count;
        do
            count = this.core.renderView(put);
        while (count > 0);
    }
}
