// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's calls from the page (wiring.js): input in as canvas pixels,
// and after each event what changed: the controls as numbers the page reads
// straight from memory (a drag changes a control or two at every move), the
// rarer requests and announcements as JSON text.

#include "Board.h"
#include "Form1.h"
#include "Overlay.h"
#include "PixelBlocks.h"
#include "ShownCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

Form1 &form()
{
    static Form1 f;
    return f;
}

std::string out;

// The controls changed, as numbers for the page, and each label's text as
// the page was last given it, by id.
std::vector<double> numbers;
std::vector<std::string> texts;
// The requests and announcements taken with the controls, until the page asks.
std::vector<Request> requests;
std::vector<std::string> announcements;

// What may have changed since the printed page last took it: the canvas view
// takes every change, so none is missed here.
constexpr int ImageStale = 1, OverlayStale = 2;
int pageStale = ImageStale | OverlayStale;

void appendJson(std::string &to, const std::string &text)
{
    to += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            to += '\\';
            to += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            to += escaped;
        } else {
            to += c;
        }
    }
    to += '"';
}

// A colour of the core as CSS and SVG take it, "#rrggbb", in quotes for JSON.
std::string jsonColour(Rgb c)
{
    char text[16];
    std::snprintf(text, sizeof text, "\"#%06x\"", unsigned(c & 0xffffff));
    return text;
}

const char *requestName(Request::Kind kind)
{
    switch (kind) {
    case Request::Kind::AskName:
        return "askName";
    case Request::Kind::Print:
        return "print";
    case Request::Kind::SavePdf:
        return "savePdf";
    case Request::Kind::End:
        return "end";
    }
    return "";
}

// Enabled, visible, the value (a bold caption, a check mark, a selection),
// and for a label its text and its place.
void appendControl(std::string &to, const Control &c)
{
    to += '[' + std::to_string(c.id()) + ',' + std::to_string(int(c.isEnabled())) + ',' + std::to_string(int(c.isVisible())) + ','
        + std::to_string(ControlValue(c));
    if (c.kind() == ControlKind::Label) {
        const auto &label = static_cast<const Label &>(c);
        to += ',';
        appendJson(to, label.text());
        char place[64];
        std::snprintf(place, sizeof place, ",%.9g,%.9g", label.left(), label.top());
        to += place;
    }
    to += ']';
}

// A label's text as given to the page; false when the page has it already.
// The texts are sized before a call gives any, so that none moves while the
// page reads it.
void sizeTexts()
{
    texts.resize(form().controls.all().size());
}

bool giveText(const Label &label)
{
    const auto id = std::size_t(label.id());
    if (texts[id] == label.text())
        return false;
    texts[id] = label.text();
    return true;
}

} // namespace

const Form1 &BoardForm()
{
    return form();
}

int ControlValue(const Control &c)
{
    if (c.kind() == ControlKind::PushButton)
        return static_cast<const PushButton &>(c).isBold();
    if (c.kind() == ControlKind::CheckBox)
        return static_cast<const CheckBox &>(c).isChecked();
    if (c.kind() == ControlKind::OptionButton)
        return static_cast<const OptionButton &>(c).isChecked();
    return 0;
}

const Canvas &BoardCanvas()
{
    return form().gamen.canvas;
}

const Overlay &BoardOverlay()
{
    return form().gamen.overlay;
}

void TakeBoardChanges(ShownCanvas &shown, Canvas::Tiles &into)
{
    Canvas::Tiles image, overlay;
    shown.takeChangedTiles(form().gamen.canvas, image);
    form().gamen.overlay.takeDirtyTiles(overlay);
    pageStale |= (image.any() ? ImageStale : 0) | (overlay.any() ? OverlayStale : 0);
    into.unite(image);
    into.unite(overlay);
}

extern "C" {

// The controls' names by id, and every control as it is now.
EMSCRIPTEN_KEEPALIVE const char *board_start()
{
    Form1 &f = form();
    out = "{\"names\":[";
    for (const Control *c : f.controls.all()) {
        if (c->id() != 0)
            out += ',';
        appendJson(out, c->name());
    }
    out += "],\"toggles\":[";
    bool first = true;
    for (const Control *c : f.controls.all()) {
        if (c->kind() == ControlKind::PushButton && static_cast<const PushButton *>(c)->isToggle()) {
            out += first ? "" : ",";
            out += std::to_string(c->id());
            first = false;
        }
    }
    out += "],\"caption\":";
    appendJson(out, f.caption);
    // The board's key codes by the names the browser gives the keys; A and
    // Digit1 begin runs of five.
    out += ",\"keyCodes\":{\"Escape\":" + std::to_string(KeyCode::Escape) + ",\"ArrowLeft\":"
            + std::to_string(KeyCode::Left) + ",\"ArrowUp\":" + std::to_string(KeyCode::Up)
            + ",\"ArrowRight\":" + std::to_string(KeyCode::Right) + ",\"ArrowDown\":" + std::to_string(KeyCode::Down)
            + ",\"A\":" + std::to_string(KeyCode::A) + ",\"Digit1\":" + std::to_string(KeyCode::Digit1) + "}";
    out += ",\"controls\":[";
    for (const Control *c : f.controls.all()) {
        if (c->id() != 0)
            out += ',';
        appendControl(out, *c);
    }
    out += "]}";
    sizeTexts();
    for (const Control *c : f.controls.all()) {
        if (c->kind() == ControlKind::Label)
            giveText(static_cast<const Label &>(*c));
    }
    f.TakeChangedControls();
    NoteStartState();
    return out.c_str();
}

// What changed since the last call, as doubles: the number of controls, the
// number of requests and announcements (board_takeNews() gives them), then
// eight a control: id, enabled, visible, the value (a bold caption, a check
// mark, a selection), whether it is a label, and for a label the address of
// its text where that changed since the page was last given it (0 where the
// page has it), its left and its top.
EMSCRIPTEN_KEEPALIVE const double *board_takeChanges()
{
    Form1 &f = form();
    for (Request &r : f.TakeRequests())
        requests.push_back(std::move(r));
    for (std::string &text : f.TakeAnnouncements())
        announcements.push_back(std::move(text));
    numbers.assign({ 0, double(requests.size() + announcements.size()) });
    sizeTexts();
    for (const Control *c : f.TakeChangedControls()) {
        numbers.insert(numbers.end(), { double(c->id()), double(c->isEnabled()), double(c->isVisible()), double(ControlValue(*c)) });
        if (c->kind() == ControlKind::Label) {
            const auto &label = static_cast<const Label &>(*c);
            const double text = giveText(label) ? double(reinterpret_cast<std::uintptr_t>(texts[std::size_t(c->id())].c_str())) : 0;
            numbers.insert(numbers.end(), { 1, text, double(label.left()), double(label.top()) });
        } else {
            numbers.insert(numbers.end(), { 0, 0, 0, 0 });
        }
        ++numbers[0];
    }
    return numbers.data();
}

// The requests and announcements board_takeChanges() took, as JSON text.
EMSCRIPTEN_KEEPALIVE const char *board_takeNews()
{
    out = "{\"requests\":[";
    bool first = true;
    for (const Request &r : requests) {
        if (!first)
            out += ',';
        first = false;
        out += "{\"kind\":\"";
        out += requestName(r.kind);
        out += "\",\"purpose\":\"";
        out += requestName(r.purpose);
        out += "\",\"name\":";
        appendJson(out, r.name);
        if (r.kind == Request::Kind::AskName) {
            const NameDialogTexts texts = NameDialogFor(r.purpose);
            out += ",\"dialog\":{\"title\":";
            appendJson(out, texts.title);
            out += ",\"prompt\":";
            appendJson(out, texts.prompt);
            out += ",\"ok\":";
            appendJson(out, texts.ok);
            out += ",\"cancel\":";
            appendJson(out, texts.cancel);
            out += '}';
        }
        out += '}';
    }
    out += "],\"announcements\":[";
    first = true;
    for (const std::string &text : announcements) {
        if (!first)
            out += ',';
        first = false;
        appendJson(out, text);
    }
    out += "]}";
    requests.clear();
    announcements.clear();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE void board_mouseDown(int button, int shift, float x, float y)
{
    form().gamen_MouseDown(button, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void board_mouseMove(int button, int shift, float x, float y)
{
    form().gamen_MouseMove(button, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void board_mouseUp(int button, int shift, float x, float y)
{
    form().gamen_MouseUp(button, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void board_fingerDown(int id, int shift, float x, float y)
{
    form().gamen_FingerDown(id, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void board_fingerMove(int id, int shift, float x, float y)
{
    form().gamen_FingerMove(id, shift, x, y);
}

EMSCRIPTEN_KEEPALIVE void board_fingerUp(int id, int shift, float x, float y)
{
    form().gamen_FingerUp(id, shift, x, y);
}

// repeat: 1 for a held key's auto-repeat.
EMSCRIPTEN_KEEPALIVE void board_keyDown(int keyCode, int shift, int repeat)
{
    form().gamen_KeyDown(keyCode, shift, repeat);
}

EMSCRIPTEN_KEEPALIVE void board_keyUp(int keyCode, int shift)
{
    form().gamen_KeyUp(keyCode, shift);
}

EMSCRIPTEN_KEEPALIVE void board_gotFocus()
{
    form().gamen_GotFocus();
}

EMSCRIPTEN_KEEPALIVE void board_lostFocus()
{
    form().gamen_LostFocus();
}

// A user's click, Space or Enter on the control of that id.
EMSCRIPTEN_KEEPALIVE void board_click(int id)
{
    Form1 &f = form();
    if (id >= 0 && id < int(f.controls.all().size()))
        f.UserClick(*f.controls.all()[size_t(id)]);
}

EMSCRIPTEN_KEEPALIVE void board_saveAsPdf()
{
    form().SaveAsPdf();
}

EMSCRIPTEN_KEEPALIVE void board_dialogOpens()
{
    form().DialogOpens();
}

EMSCRIPTEN_KEEPALIVE void board_nameGiven(const char *name)
{
    form().NameGiven(name);
}

// 1 when leaving the page would lose what the board shows now.
EMSCRIPTEN_KEEPALIVE int board_differsFromStart()
{
    // Asked mid-drag too: the comparison reads the canvas settled.
    form().gamen.canvas.settle();
    return DiffersFromStart();
}

// What may have changed since board_pageBlocks() (1) and board_pageOverlay()
// (2) last gave it.
EMSCRIPTEN_KEEPALIVE int board_pageStale()
{
    return pageStale;
}

// The canvas image as filled squares for the printed page: the ground colour,
// then one SVG path a colour, equal runs merged.
EMSCRIPTEN_KEEPALIVE const char *board_pageBlocks()
{
    pageStale &= ~ImageStale;
    const PixelBlocks blocks = GatherPixelBlocks(form().gamen.canvas.image());
    out = "{\"ground\":";
    out += jsonColour(blocks.ground);
    out += ",\"paths\":[";
    bool first = true;
    for (const auto &[c, rects] : blocks.rects) {
        if (!first)
            out += ',';
        first = false;
        out += '[';
        out += jsonColour(c);
        out += ",\"";
        for (const Rect &r : rects)
            out += 'M' + std::to_string(r.left()) + ' ' + std::to_string(r.top()) + 'h' + std::to_string(r.width()) + 'v'
                + std::to_string(r.height()) + 'h' + std::to_string(-r.width()) + 'z';
        out += "\"]";
    }
    out += "]}";
    return out.c_str();
}

// The overlay's shown objects for the printed page, in canvas pixels: each
// line as its ends (cut to what the canvas shows), width and colour, then the
// eraser's circle as its centre, radius, width and colour. The keyboard's
// mark is for the screen only.
EMSCRIPTEN_KEEPALIVE const char *board_pageOverlay()
{
    pageStale &= ~OverlayStale;
    const Overlay &overlay = form().gamen.overlay;
    const AreaF area = overlay.paintArea();
    char item[160];
    out = "{\"lines\":[";
    bool first = true;
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        if (!line.isVisible())
            continue;
        const auto seg = ClipLine({ line.x1(), line.y1(), line.x2(), line.y2() }, area);
        if (!seg)
            continue;
        std::snprintf(item, sizeof item, "%s[%.9g,%.9g,%.9g,%.9g,%d,%s]", first ? "" : ",", seg->x1, seg->y1, seg->x2, seg->y2,
                      line.width(), jsonColour(line.color()).c_str());
        out += item;
        first = false;
    }
    out += "],\"circles\":[";
    const ShapeObject &s = *overlay.shape();
    if (s.isVisible()) {
        std::snprintf(item, sizeof item, "[%.9g,%.9g,%.9g,%d,%s]", s.left() + s.width() / 2.0, s.top() + s.height() / 2.0,
                      std::min(s.width(), s.height()) / 2.0, s.outlineWidth(), jsonColour(s.outlineColor()).c_str());
        out += item;
    }
    out += "]}";
    return out.c_str();
}

// The image as a test compares it with the desktop's: a hash of its RGB bytes, in hexadecimal.
EMSCRIPTEN_KEEPALIVE const char *board_imageHash()
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ImageHash(form().gamen.canvas.image())));
    out = text;
    return out.c_str();
}

}
