#pragma once
// Where a grid cell's text is drawn, read from a picture of the grid's viewport (a rendering or
// the pixels of the X server): the box of the pixels that differ from the cell's background, as
// its distances from the cell's edges, in the picture's pixels.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdlib>
#include <map>

struct CellInk {
    bool found = false;
    int left = 0, right = 0, top = 0, bottom = 0;  // gaps between the text and the cell's edges
};

// cell: the cell's rectangle in the viewport's coordinates (visualItemRect); the picture may
// have more pixels than the viewport has points (a scale factor), it is read at its own size.
inline CellInk cellInk(const QImage& viewport, QRect cell)
{
    const qreal ratio = viewport.devicePixelRatio();
    const QRect pixels(qRound(cell.left() * ratio), qRound(cell.top() * ratio), qRound(cell.width() * ratio),
                       qRound(cell.height() * ratio));
    // The grid lines and a focus frame stay out: two pixels in from every edge.
    const QRect inner = pixels.adjusted(2, 2, -3, -3).intersected(viewport.rect());
    CellInk ink;
    if (inner.isEmpty())
        return ink;
    std::map<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[viewport.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    int left = inner.right() + 1, right = inner.left() - 1, top = inner.bottom() + 1, bottom = inner.top() - 1;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb p = viewport.pixel(x, y);
            const int difference = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                                   std::abs(qBlue(p) - qBlue(background));
            if (difference < 120)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return ink;
    ink.found = true;
    ink.left = left - pixels.left();
    ink.right = pixels.right() - right;
    ink.top = top - pixels.top();
    ink.bottom = pixels.bottom() - bottom;
    return ink;
}
