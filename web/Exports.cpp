// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's calls from the page (coreInterface.js): input in as canvas
// pixels, texts in as UTF-8 in the core's own buffer, and every answer out
// as one batch of the records below. Each record is declared here once;
// board_records() gives the page the same tables, which it decodes by.

#include "Board.h"
#include "BoardFrame.h"
#include "BoardLayout.h"
#include "CanvasView.h"
#include "Form1.h"
#include "NameCut.h"
#include "Overlay.h"
#include "PixelBlocks.h"
#include "Records.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

Form1 &form()
{
    static Form1 f;
    return f;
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

// The name dialog's texts where the request asks for a name.
NameDialogTexts dialogOf(const Request &r)
{
    return r.kind == Request::Kind::AskName ? NameDialogFor(r.purpose) : NameDialogTexts { "", "", "", "" };
}

struct FieldRow
{
    const RecordLayout *record;
    const FieldLayout *field;
};

struct KeyName
{
    const char *key;
    int code;
};

struct ShownRect
{
    Rect rect;
    ByteRange pixels;
};

struct PixelBlock
{
    Rgb colour;
    Rect rect;
};

struct PageLine
{
    LineF seg;
    int width;
    Rgb colour;
};

struct PageCircle
{
    double cx, cy, r;
    int width;
    Rgb colour;
};

struct HashText
{
    char text[24];
};

int colour(Rgb c)
{
    return int(c & 0xffffff);
}

// The records the page reads. The descriptor's own record comes first: the
// page knows its layout before it reads any other.
const Record<FieldRow> FieldRecord("field", {
    { "record", [](const FieldRow &f) -> std::string_view { return f.record->name(); } },
    { "name", [](const FieldRow &f) -> std::string_view { return f.field->name; } },
    { "kind", [](const FieldRow &f) { return int(f.field->kind); } },
    { "offset", [](const FieldRow &f) { return f.field->offset; } },
    { "stride", [](const FieldRow &f) { return f.record->stride(); } },
});

// A control as the frame gives it; a label's text only where it changed.
const Record<ControlState> ControlRecord("control", {
    { "id", [](const ControlState &s) { return s.id; } },
    { "enabled", [](const ControlState &s) { return s.enabled; } },
    { "visible", [](const ControlState &s) { return s.visible; } },
    { "value", [](const ControlState &s) { return s.value; } },
    { "isLabel", [](const ControlState &s) { return s.isLabel; } },
    { "textChanged", [](const ControlState &s) { return s.textChanged; } },
    { "text", [](const ControlState &s) -> std::string_view { return s.textChanged ? std::string_view(*s.text) : std::string_view(); } },
    { "left", [](const ControlState &s) { return s.left; } },
    { "top", [](const ControlState &s) { return s.top; } },
});

const Record<BoardFrame> FrameRecord("frame", {
    { "canvasWaiting", [](const BoardFrame &f) { return int(f.canvasWaiting); } },
});

// A request, with the name dialog's texts where it asks for a name.
const Record<Request> RequestRecord("request", {
    { "kind", [](const Request &r) -> std::string_view { return requestName(r.kind); } },
    { "purpose", [](const Request &r) -> std::string_view { return requestName(r.purpose); } },
    { "name", [](const Request &r) -> std::string_view { return r.name; } },
    { "title", [](const Request &r) -> std::string_view { return dialogOf(r).title; } },
    { "prompt", [](const Request &r) -> std::string_view { return dialogOf(r).prompt; } },
    { "ok", [](const Request &r) -> std::string_view { return dialogOf(r).ok; } },
    { "cancel", [](const Request &r) -> std::string_view { return dialogOf(r).cancel; } },
});

const Record<std::string> AnnouncementRecord("announcement", {
    { "text", [](const std::string &text) -> std::string_view { return text; } },
});

const Record<Form1> StartRecord("start", {
    { "caption", [](const Form1 &f) -> std::string_view { return f.caption; } },
});

// A control's name by its id, and whether it is a tool's button.
const Record<Control> MemberRecord("member", {
    { "id", [](const Control &c) { return c.id(); } },
    { "name", [](const Control &c) -> std::string_view { return c.name(); } },
    { "toggle", [](const Control &c) {
          return int(c.kind() == ControlKind::PushButton && static_cast<const PushButton &>(c).isToggle());
      } },
});

// The board's key code by the name the browser gives the key.
const Record<KeyName> KeyCodeRecord("keyCode", {
    { "key", [](const KeyName &k) -> std::string_view { return k.key; } },
    { "code", [](const KeyName &k) { return k.code; } },
});

// A rendered rectangle of the canvas view, its RGBA rows among the view's pixels.
const Record<ShownRect> RectRecord("rect", {
    { "x", [](const ShownRect &r) { return r.rect.left(); } },
    { "y", [](const ShownRect &r) { return r.rect.top(); } },
    { "width", [](const ShownRect &r) { return r.rect.width(); } },
    { "height", [](const ShownRect &r) { return r.rect.height(); } },
    { "pixels", [](const ShownRect &r) { return r.pixels; } },
});

// The printed canvas: the ground colour under all of it, then squares of
// every other colour, those of one colour together.
const Record<PixelBlocks> GroundRecord("ground", {
    { "colour", [](const PixelBlocks &b) { return colour(b.ground); } },
});

const Record<PixelBlock> BlockRecord("block", {
    { "colour", [](const PixelBlock &b) { return colour(b.colour); } },
    { "x", [](const PixelBlock &b) { return b.rect.left(); } },
    { "y", [](const PixelBlock &b) { return b.rect.top(); } },
    { "width", [](const PixelBlock &b) { return b.rect.width(); } },
    { "height", [](const PixelBlock &b) { return b.rect.height(); } },
});

// The printed overlay, in canvas pixels.
const Record<PageLine> LineRecord("line", {
    { "x1", [](const PageLine &l) { return l.seg.x1; } },
    { "y1", [](const PageLine &l) { return l.seg.y1; } },
    { "x2", [](const PageLine &l) { return l.seg.x2; } },
    { "y2", [](const PageLine &l) { return l.seg.y2; } },
    { "width", [](const PageLine &l) { return l.width; } },
    { "colour", [](const PageLine &l) { return colour(l.colour); } },
});

const Record<PageCircle> CircleRecord("circle", {
    { "cx", [](const PageCircle &c) { return c.cx; } },
    { "cy", [](const PageCircle &c) { return c.cy; } },
    { "r", [](const PageCircle &c) { return c.r; } },
    { "width", [](const PageCircle &c) { return c.width; } },
    { "colour", [](const PageCircle &c) { return colour(c.colour); } },
});

// The board in a viewport; the page scrolls itself, with no bar taking room.
const Record<BoardFit> FitRecord("fit", {
    { "scale", [](const BoardFit &f) { return f.scale; } },
    { "left", [](const BoardFit &f) { return f.left; } },
    { "top", [](const BoardFit &f) { return f.top; } },
    { "scrolls", [](const BoardFit &f) { return int(f.scrolls); } },
    { "boardWidth", [](const BoardFit &f) { return f.boardWidth; } },
    { "boardHeight", [](const BoardFit &f) { return f.boardHeight; } },
    { "viewWidth", [](const BoardFit &f) { return f.viewWidth; } },
    { "viewHeight", [](const BoardFit &f) { return f.viewHeight; } },
});

// The name's cut: the next text to measure, or once it is made what the label shows.
const Record<NameCut> CutRecord("cut", {
    { "measuring", [](const NameCut &c) { return int(c.measuring()); } },
    { "text", [](const NameCut &c) -> std::string_view { return c.measuring() ? c.candidate() : c.shown(); } },
});

const Record<HashText> HashRecord("hash", {
    { "text", [](const HashText &h) -> std::string_view { return h.text; } },
});

Batch out;
// A text from the page, written here by the page before the call that reads it.
std::string in;

const std::int32_t *answer()
{
    return out.header();
}

void addFrame(const BoardFrame &frame)
{
    for (const ControlState &s : frame.controls)
        out.add(ControlRecord, s);
    for (const Request &r : frame.requests)
        out.add(RequestRecord, r);
    for (const std::string &text : frame.announcements)
        out.add(AnnouncementRecord, text);
    out.add(FrameRecord, frame);
}

const std::int32_t *hash(std::uint64_t value)
{
    HashText h;
    std::snprintf(h.text, sizeof h.text, "%016llx", static_cast<unsigned long long>(value));
    out.clear();
    out.add(HashRecord, h);
    return answer();
}

CanvasView view(PixelFormat::Rgba8);

// What one call renders at most: small enough to stay in the processor's
// caches, large enough that a whole canvas takes few calls.
constexpr std::size_t Budget = 4 << 20;

// What may have changed since the printed page last took it, as the canvas
// view found it: the view takes every change, so none is missed here.
constexpr int ImageStale = 1, OverlayStale = 2;
int pageStale = ImageStale | OverlayStale;

std::optional<NameCut> cut;

// What CSS takes a point to be.
constexpr double CssPixelsPerInch = 96;

} // namespace

const Form1 &BoardForm()
{
    return form();
}

extern "C" {

// Every record's name, and its fields' names, kinds and offsets.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_records()
{
    out.clear();
    for (const RecordLayout *record : RecordLayout::all()) {
        for (const FieldLayout &field : record->fields())
            out.add(FieldRecord, { record, &field });
    }
    return answer();
}

// The board as the page starts it: its caption, the controls' names by id,
// the key codes, and every control as it is now.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_start()
{
    Form1 &f = form();
    out.clear();
    out.add(StartRecord, f);
    for (const Control *c : f.controls.all())
        out.add(MemberRecord, *c);
    // A and Digit1 begin runs of five.
    const KeyName keys[] = { { "Escape", KeyCode::Escape }, { "ArrowLeft", KeyCode::Left }, { "ArrowUp", KeyCode::Up },
                             { "ArrowRight", KeyCode::Right }, { "ArrowDown", KeyCode::Down }, { "A", KeyCode::A },
                             { "Digit1", KeyCode::Digit1 } };
    for (const KeyName &k : keys)
        out.add(KeyCodeRecord, k);
    addFrame(WholeFrame(f));
    NoteStartState();
    return answer();
}

// What changed since the last frame.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_takeFrame()
{
    out.clear();
    addFrame(TakeFrame(form()));
    return answer();
}

// Room for a text of that many bytes, for the call after.
EMSCRIPTEN_KEEPALIVE char *board_textIn(int bytes)
{
    in.resize(std::size_t(std::max(bytes, 0)));
    return in.data();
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

// The name in the first `bytes` of the text written in.
EMSCRIPTEN_KEEPALIVE void board_nameGiven(int bytes)
{
    form().NameGiven(in.substr(0, std::size_t(std::max(bytes, 0))));
}

// 1 when leaving the page would lose what the board shows now.
EMSCRIPTEN_KEEPALIVE int board_differsFromStart()
{
    // Asked mid-drag too: the comparison reads the canvas settled.
    form().gamen.canvas.settle();
    return DiffersFromStart();
}

// What changed since the printed page last asked: its image (1), its
// overlay (2).
EMSCRIPTEN_KEEPALIVE int board_takePageStale()
{
    const int stale = pageStale;
    pageStale = 0;
    return stale;
}

// The canvas image as filled squares for the printed page, equal runs merged.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_pageBlocks()
{
    Canvas &canvas = form().gamen.canvas;
    canvas.settle();
    const PixelBlocks blocks = GatherPixelBlocks(canvas.image());
    out.clear();
    out.add(GroundRecord, blocks);
    for (const auto &[c, rects] : blocks.rects) {
        for (const Rect &r : rects)
            out.add(BlockRecord, { c, r });
    }
    return answer();
}

// The overlay's shown objects for the printed page: each line cut to what
// the canvas shows, and the eraser's circle. The keyboard's mark is for the
// screen only.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_pageOverlay()
{
    const Overlay &overlay = form().gamen.overlay;
    out.clear();
    for (std::size_t i = 0; i < overlay.lineCount(); ++i) {
        const LineObject &line = overlay.line(i);
        if (const auto seg = overlay.shownPart(line))
            out.add(LineRecord, { *seg, line.width(), line.color() });
    }
    const ShapeObject &s = *overlay.shape();
    if (s.isVisible()) {
        const CircleF c = s.circle();
        out.add(CircleRecord, { c.x, c.y, c.radius, s.outlineWidth(), s.outlineColor() });
    }
    return answer();
}

// The image as a test compares it with the desktop's: a hash of its RGB bytes.
EMSCRIPTEN_KEEPALIVE const std::int32_t *board_imageHash()
{
    Canvas &canvas = form().gamen.canvas;
    canvas.settle();
    return hash(ImageHash(canvas.image()));
}

EMSCRIPTEN_KEEPALIVE void view_setGeometry(double k, double phaseX, double phaseY, int width, int height)
{
    view.setGeometry(k, phaseX, phaseY, width, height);
}

// Takes what changed on the board and renders the next changed rectangles;
// none once all are shown.
EMSCRIPTEN_KEEPALIVE const std::int32_t *view_render()
{
    Form1 &f = form();
    const Canvas::Tiles changed = view.takeChanges(f.gamen.canvas, f.gamen.overlay);
    pageStale |= (view.imageChanged() ? ImageStale : 0) | (changed.any() ? OverlayStale : 0);
    const std::vector<Rect> done = view.render(f.gamen.canvas.image(), f.gamen.overlay, Budget);
    out.clear();
    std::size_t at = 0;
    for (const Rect &r : done) {
        const std::size_t bytes = std::size_t(r.width()) * std::size_t(r.height()) * 4;
        out.add(RectRecord, { r, { at, bytes } });
        at += bytes;
    }
    out.useBytes(view.pixels(), at);
    return answer();
}

// The hash of the board's whole view at a geometry, as the native replay
// tool prints it: for the tests.
EMSCRIPTEN_KEEPALIVE const std::int32_t *view_hash(double k, double phase)
{
    Canvas &canvas = form().gamen.canvas;
    canvas.settle();
    return hash(ViewHash(canvas.image(), form().gamen.overlay, k, phase));
}

// The board in a viewport of that many CSS pixels, whose scroll bars are
// `scrollBar` pixels wide (0 where they lie over the page).
EMSCRIPTEN_KEEPALIVE const std::int32_t *layout_fit(int width, int height, int scrollBar)
{
    out.clear();
    out.add(FitRecord, FitBoard(width, height, scrollBar));
    return answer();
}

// Where angle row k's value starts, in design pixels, for a text that wide.
EMSCRIPTEN_KEEPALIVE double layout_valueLeft(int row, double textWidth)
{
    return ValueLeft(row, textWidth);
}

// A text's size in CSS points at that scale.
EMSCRIPTEN_KEEPALIVE double layout_textPoints(double points, double scale)
{
    return TextPoints(points, scale, CssPixelsPerInch);
}

// Starts the cut of the label's whole text, the first `bytes` of the text
// written in; the page measures each text the cut asks about, in the font
// it shows the name in, and gives its width to name_measured().
EMSCRIPTEN_KEEPALIVE const std::int32_t *name_cut(int bytes)
{
    cut.emplace(in.substr(0, std::size_t(std::max(bytes, 0))), NameRoom());
    out.clear();
    out.add(CutRecord, *cut);
    return answer();
}

// The width of the text last asked about, in design pixels.
EMSCRIPTEN_KEEPALIVE const std::int32_t *name_measured(double width)
{
    cut->measured(width);
    out.clear();
    out.add(CutRecord, *cut);
    return answer();
}

}
