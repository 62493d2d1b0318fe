// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's one record of what each control shows, as the board last said,
// and each control shown as its record says. A state is the frame's record
// of the control (id, enabled, visible, value, isLabel, and for a label its
// text, left and top), its text kept here from the frame that last gave it.

import { moveControl, setText, setVisible } from './layout.js';

// The name on one line, measured as the screen shows it; `name` is the
// whole text, from the record, never read back from the page.
function fitName(core, board, c, name) {
    const element = c.element;
    element.textContent = core.cutName(name, (text) => {
        element.textContent = text;
        return element.getBoundingClientRect().width / board.scale;
    });
}

// Shows a control as its state says.
function showState(core, board, name, state) {
    const { enabled, visible, value, isLabel, text, left, top } = state;
    const c = board.controls.get(name);
    const target = c.input ?? c.element;
    if ('disabled' in target)
        target.disabled = !enabled;
    if (c.input)
        c.input.checked = !!value;
    else if (c.entry.class === 'QPushButton') {
        c.element.style.fontWeight = value ? 'bold' : 'normal';
        // A tool's button says whether its mode is on.
        if (c.toggle)
            c.element.setAttribute('aria-pressed', value ? 'true' : 'false');
        // Where bold alone does not show it: forced colours mark it too.
        c.element.classList.toggle('on', !!value);
    }
    // A label that stays hidden takes its text and place once it is
    // shown: placed now, a value sized to its text would be measured,
    // and the page laid out, for nothing.
    if (isLabel && (visible || !c.element.hidden)) {
        setText(board, name, text);
        if (left !== c.entry.rect[0] || top !== c.entry.rect[1] || c.position)
            moveControl(board, name, left, top);
        if (c.entry.name === 'Label7')
            fitName(core, board, c, text);
    }
    if (c.element.hidden === !!visible)
        setVisible(board, name, !!visible);
}

// `start` is the board's start: the controls' names by id and which
// buttons are tools.
export function createStateMirror(core, board, start) {
    const names = start.names;
    for (const id of start.toggles)
        board.controls.get(names[id]).toggle = true;
    const states = new Map();
    return {
        names,
        // Keeps a state; the control's name, or null for one the page does
        // not show.
        record(state) {
            const name = names[state.id];
            if (!board.controls.has(name))
                return null;
            if (state.isLabel && !state.textChanged)
                state.text = states.get(name)?.text ?? '';
            states.set(name, state);
            return name;
        },
        stateOf: (name) => states.get(name),
        // Shows the control as it was last recorded: a click the browser
        // turned over by itself is put back to it.
        show(name) {
            showState(core, board, name, states.get(name));
        },
    };
}
