#pragma once

#include <QImage>
#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

// The canvas's retained image and its drawing operations. Everything is drawn
// with exact colours (no smoothing): the sector painter's fill stops only at
// pure white, and its erasing must cover exactly what it drew.
//
// Pixel centres sit on whole coordinates. Every write goes through spans that
// mark 8 x 8 tiles, so a clear restores only what was drawn since the last
// one and the screen repaints only what changed.
class Canvas
{
public:
    static constexpr int Width = 806;
    static constexpr int Height = 630;

    enum class FillStyle { Transparent, Solid };

    Canvas();

    const QImage &image() const { return m_image; }

    // Back colour everywhere, or the persistent picture once there is one.
    void clear();
    void line(float x1, float y1, float x2, float y2, QRgb colour);
    void circle(float x, float y, float radius, QRgb colour);
    // Border-mode fill, 4-connected; false when the seed is outside or on the border.
    bool floodFill(int x, int y, QRgb border);
    void takePicture();
    bool hasPicture() const { return m_picture.has_value(); }

    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width) { m_drawWidth = width < 1 ? 1 : width; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    QRgb fillColor() const { return m_fillColor; }
    void setFillColor(QRgb colour) { m_fillColor = colour; }

    // Kept for completeness of the canvas's settings; nothing draws with them.
    QRgb foreColor() const { return m_foreColor; }
    void setForeColor(QRgb colour) { m_foreColor = colour; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int points) { m_fontSize = points; }

    // The pixels that may have changed since the last call, in tiles.
    QRegion takeChangedRegion();
    // Called when the image first changes after takeChangedRegion().
    void setChangeNotifier(std::function<void()> notify) { m_notify = std::move(notify); }

private:
    static constexpr int TileShift = 3;
    static constexpr int TilesX = (Width + 7) >> TileShift;
    static constexpr int TilesY = (Height + 7) >> TileShift;

    QRgb *row(int y) { return m_bits + qsizetype(y) * Width; }
    void beginDrawing();
    void span(int y, int x0, int x1, QRgb colour);
    void plot(int x, int y, QRgb colour)
    {
        if (unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height)) {
            row(y)[x] = colour;
            markTile((y >> TileShift) * TilesX + (x >> TileShift));
        }
    }
    void markSpan(int y, int x0, int x1);
    void markTile(int t)
    {
        if (!m_clearMark[t]) {
            m_clearMark[t] = 1;
            m_clearTiles.push_back(t);
        }
        if (!m_updateMark[t]) {
            if (m_updateTiles.empty() && m_notify)
                m_notify();
            m_updateMark[t] = 1;
            m_updateTiles.push_back(t);
        }
    }
    void thinLine(float x1, float y1, float x2, float y2, QRgb colour);
    void wideLine(float x1, float y1, float x2, float y2, QRgb colour);

    QImage m_image;
    QRgb *m_bits = nullptr;
    std::optional<QImage> m_picture;
    int m_drawWidth = 1;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QRgb m_fillColor = 0;
    QRgb m_foreColor = 0xff000000;
    int m_fontSize = 9;

    std::vector<unsigned char> m_clearMark;
    std::vector<int> m_clearTiles;
    std::vector<unsigned char> m_updateMark;
    std::vector<int> m_updateTiles;
    std::function<void()> m_notify;

    // Flood-fill visit stamps: a new generation per fill, so nothing is cleared.
    std::vector<quint32> m_visit;
    quint32 m_generation = 0;
    std::vector<QPoint> m_stack;
};
