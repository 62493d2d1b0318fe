// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Canvas.h"
#include "CellMask.h"
#include "Rect.h"
#include "Rgb.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class Overlay;

// A segment at double precision, and an area by its four edges (right and
// bottom included), for clipping the objects to what is shown.
struct LineF
{
    double x1, y1, x2, y2;
    double dx() const { return x2 - x1; }
    double dy() const { return y2 - y1; }
};
struct AreaF
{
    double left, top, right, bottom;
};
struct CircleF
{
    double x, y, radius;
};

// The part of a segment inside the area (Liang-Barsky), so far-off ends cost
// nothing; none when it misses.
std::optional<LineF> ClipLine(const LineF &line, const AreaF &area);

// A straight line drawn above the retained image: a side of the star, a grid
// line or an auxiliary line. It never touches the image.
class LineObject
{
public:
    float x1() const { return m_x1; }
    float y1() const { return m_y1; }
    float x2() const { return m_x2; }
    float y2() const { return m_y2; }
    Rgb color() const { return m_color; }
    int width() const { return m_width; }
    bool isVisible() const { return m_visible; }

    void setX1(float v) { change([&] { m_x1 = v; }); }
    void setY1(float v) { change([&] { m_y1 = v; }); }
    void setX2(float v) { change([&] { m_x2 = v; }); }
    void setY2(float v) { change([&] { m_y2 = v; }); }
    void setStart(float x, float y) { change([&] { m_x1 = x; m_y1 = y; }); }
    void setEnd(float x, float y) { change([&] { m_x2 = x; m_y2 = y; }); }
    void setColor(Rgb c) { change([&] { m_color = c; }); }
    void setWidth(int w) { change([&] { m_width = w; }); }
    void setVisible(bool v) { if (v != m_visible) change([&] { m_visible = v; }); }

private:
    friend class Overlay;
    struct Geometry
    {
        float x1, y1, x2, y2;
        int width;
        bool visible;
    };
    explicit LineObject(Overlay *owner) : m_owner(owner) { }
    Geometry geometry() const { return { m_x1, m_y1, m_x2, m_y2, m_width, m_visible }; }
    template<typename F> void change(F apply);
    void invalidateChange(const Geometry &before) const;
    // padStart and padEnd widen the band at the two ends, and in between in proportion.
    void invalidate(const Geometry &g, double padStart, double padEnd) const;

    Overlay *m_owner;
    const LineObject *m_origin = nullptr;
    float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    Rgb m_color = 0xff000000;
    int m_width = 1;
    bool m_visible = true;
};

// A circle as wide as the smaller side of its box, centred in the box: the
// eraser cursor (one pixel wide) and the mark of the vertex chosen by keyboard.
class ShapeObject
{
public:
    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    bool isVisible() const { return m_visible; }
    Rgb outlineColor() const { return m_outline; }
    int outlineWidth() const { return m_outlineWidth; }
    // The circle it shows: as wide as the smaller side of its box, centred in the box.
    CircleF circle() const { return { m_left + m_width / 2.0, m_top + m_height / 2.0, std::min(m_width, m_height) / 2.0 }; }

    void setLeft(float v) { change([&] { m_left = v; }); }
    void setTop(float v) { change([&] { m_top = v; }); }
    void setWidth(float v) { change([&] { m_width = v; }); }
    void setHeight(float v) { change([&] { m_height = v; }); }
    void setVisible(bool v) { if (v != m_visible) change([&] { m_visible = v; }); }
    void setOutlineColor(Rgb c) { change([&] { m_outline = c; }); }
    void setOutlineWidth(int w) { change([&] { m_outlineWidth = w; }); }

private:
    friend class Overlay;
    explicit ShapeObject(Overlay *owner) : m_owner(owner) { }
    template<typename F> void change(F apply);
    void invalidate() const;

    Overlay *m_owner;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    Rgb m_outline = 0xff000000;
    int m_outlineWidth = 1;
    bool m_visible = true;
};

// The objects above the canvas image, in stacking order, and the part of the
// canvas they need repainted. The bounds are at most the canvas's. A front
// end draws them at its own resolution; nothing here draws.
class Overlay
{
public:
    explicit Overlay(Rect bounds);
    ~Overlay();

    // The area whose objects are drawn: the bounds and a margin, so that a
    // wide line just outside still shows its edge.
    AreaF paintArea() const;

    // A new line on top; with `lookOf`, an element of that line's array: it
    // takes its colour, width and ends, starts hidden and stacks with it.
    LineObject *addLine(const LineObject *lookOf = nullptr);
    ShapeObject *shape() { return m_shape.get(); }
    const ShapeObject *shape() const { return m_shape.get(); }
    // Above the eraser cursor; hidden until shown.
    ShapeObject *marker() { return m_marker.get(); }
    const ShapeObject *marker() const { return m_marker.get(); }
    // The lines, bottom first.
    std::size_t lineCount() const { return m_lines.size(); }
    const LineObject &line(std::size_t i) const { return *m_lines[i]; }
    // What the canvas shows of a line: its part inside the paint area; none
    // where it is hidden or lies wholly outside.
    std::optional<LineF> shownPart(const LineObject &line) const;

    // Adds to `into` the tiles that need repainting since the last call; they
    // may reach past the bounds by less than a tile.
    void takeDirtyTiles(Canvas::Tiles &into);
    // Whether an object changed since the last takeDirtyTiles().
    bool waiting() const { return m_dirty.any(); }

private:
    friend class LineObject;
    friend class ShapeObject;
    // Inclusive pixel bounds.
    void invalidate(double x0, double y0, double x1, double y1);

    Rect m_bounds;
    std::vector<std::unique_ptr<LineObject>> m_lines;
    std::unique_ptr<ShapeObject> m_shape;
    std::unique_ptr<ShapeObject> m_marker;
    // In tiles over the canvas: an object moved by a pixel asks for a few
    // tiles, and many such requests cost no more to merge.
    Canvas::Tiles m_dirty;
};

template<typename F> void LineObject::change(F apply)
{
    const Geometry before = geometry();
    apply();
    invalidateChange(before);
}

template<typename F> void ShapeObject::change(F apply)
{
    if (m_visible)
        invalidate();
    apply();
    if (m_visible)
        invalidate();
}
