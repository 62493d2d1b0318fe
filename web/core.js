// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The core as the page holds it: the runtime's script, and the WebAssembly
// beside it in base64, compiled and instantiated asynchronously, off the
// main thread while the page builds the board: a browser may refuse to
// compile a module of this size on the main thread.

function bytesOf(text) {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(text);
    const s = atob(text), bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i)
        bytes[i] = s.charCodeAt(i);
    return bytes;
}

// The core's exports and memory, once it runs; `source` is the element that
// holds the WebAssembly. The runtime is made at once and takes the instance
// from here rather than making its own; meanwhile the page goes on.
export function loadCore(source) {
    const bytes = bytesOf(source.textContent.trim());
    return new Promise((resolve, reject) => {
        const instantiateWasm = (imports, receive) => {
            WebAssembly.instantiate(bytes, imports).then(({ instance }) => receive(instance)).catch(reject);
            return {};
        };
        createQuintoraCore({ instantiateWasm }).then(resolve, reject);
    });
}
