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
#include <string>
#include <utility>
#include <vector>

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

// Whether the painted texts of cells of one column (row and rectangle each) sit alike: each
// nearer the side the column aligns to than the other, all at one distance from that side and
// from the cell's top (within two pixels of the first cell's). Answers what differs, or an
// empty text.
inline std::string columnInkDifference(const QImage& viewport, const std::vector<std::pair<int, QRect>>& cells,
                                       bool onTheRight)
{
    std::string differences;
    bool haveFirst = false;
    CellInk first;
    for (const auto& [row, rect] : cells) {
        const CellInk ink = cellInk(viewport, rect);
        const std::string where = "row " + std::to_string(row) + ": ";
        if (!ink.found) {
            differences += where + "no text painted; ";
            continue;
        }
        const int side = onTheRight ? ink.right : ink.left, other = onTheRight ? ink.left : ink.right;
        if (side >= other)
            differences += where + (onTheRight ? "not on the right; " : "not on the left; ");
        if (!haveFirst) {
            first = ink;
            haveFirst = true;
            continue;
        }
        const int firstSide = onTheRight ? first.right : first.left;
        if (std::abs(side - firstSide) > 2)
            differences += where + std::to_string(side) + " pixels from its side, the first " +
                           std::to_string(firstSide) + "; ";
        if (std::abs(ink.top - first.top) > 2)
            differences += where + std::to_string(ink.top) + " pixels from the top, the first " +
                           std::to_string(first.top) + "; ";
    }
    return differences;
}
