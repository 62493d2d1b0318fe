// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The name dialog and the page that says the board has ended. Typed text
// stays text: it is only ever read from the field and written as textContent.

const Ended = '終了しました';
const StartAgain = 'もう一度始める';

function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className)
        e.className = className;
    if (text !== undefined)
        e.textContent = text;
    return e;
}

// The name dialog that is open, if one is: there is never a second.
let asking = null;
export const nameAsked = () => asking !== null;

// The name, or the empty text when the user cancels; Enter is OK, Escape
// cancels. The texts are the board's: its title says what the name is for.
export function askName({ title: titleText, prompt: promptText, ok: okText, cancel: cancelText }) {
    asking ??= new Promise((resolve) => {
        const dialog = element('dialog', 'name-dialog');
        dialog.setAttribute('aria-labelledby', 'name-dialog-title');
        const form = element('form');
        form.method = 'dialog';
        const title = element('h1', 'title', titleText);
        title.id = 'name-dialog-title';
        const prompt = element('label', 'prompt', promptText);
        prompt.htmlFor = 'name-dialog-field';
        const field = element('input');
        field.id = 'name-dialog-field';
        field.type = 'text';
        field.autocomplete = 'off';
        const buttons = element('div', 'buttons');
        const ok = element('button', '', okText);
        ok.value = 'ok';
        const cancel = element('button', '', cancelText);
        cancel.type = 'button';
        cancel.value = 'cancel';
        cancel.addEventListener('click', () => dialog.close('cancel'));
        buttons.append(ok, cancel);
        form.append(title, prompt, field, buttons);
        dialog.append(form);
        document.body.append(dialog);
        dialog.addEventListener('close', () => {
            const name = dialog.returnValue === 'ok' ? field.value : '';
            dialog.remove();
            asking = null;
            resolve(name);
        });
        dialog.showModal();
        field.focus();
    });
    return asking;
}

// Where the browser keeps a tab open that the page did not open, the page
// says that the board has ended and offers a fresh one.
export function showEnded(root) {
    const page = element('div', 'ended');
    page.setAttribute('role', 'alert');
    const text = element('p', '', Ended);
    const again = element('button', '', StartAgain);
    again.type = 'button';
    again.addEventListener('click', () => location.reload());
    page.append(text, again);
    root.replaceChildren(page);
    again.focus();
}
