#include "app/ToolIcons.h"

#include "app/CommandIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace {

constexpr int kSize = 16;
const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 170);
const QColor kPaper(250, 250, 245);

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1.2));
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// A letter in a small square: the mode buttons.
QIcon letter(const QString& text, const QColor& fill)
{
    return drawn([&](QPainter& p) {
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
    });
}

// The playback buttons: bars and triangles.
QIcon playback(int command)
{
    return drawn([command](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        auto triangle = [&p](double x, double w, bool right) {
            QPolygonF t;
            if (right)
                t << QPointF(x, 3) << QPointF(x + w, 8) << QPointF(x, 13);
            else
                t << QPointF(x + w, 3) << QPointF(x, 8) << QPointF(x + w, 13);
            p.drawPolygon(t);
        };
        switch (command) {
        case cmd::PlayReset:
            p.drawRect(QRectF(2, 3, 2, 10));
            triangle(5, 6, false);
            triangle(10, 5, false);
            break;
        case cmd::PlayRewind:
            triangle(2, 6, false);
            triangle(8, 6, false);
            break;
        case cmd::PlayReverse:
            triangle(4, 8, false);
            break;
        case cmd::PlayPause:
            p.drawRect(QRectF(4, 3, 3, 10));
            p.drawRect(QRectF(9, 3, 3, 10));
            break;
        case cmd::PlayPlay:
            triangle(4, 8, true);
            break;
        case cmd::PlayEnd:
            triangle(3, 5, true);
            triangle(7, 5, true);
            p.drawRect(QRectF(12, 3, 2, 10));
            break;
        default:
            break;
        }
    });
}

QIcon shape(int command)
{
    return drawn([command](QPainter& p) {
        p.setBrush(QColor(200, 210, 230));
        switch (command) {
        case cmd::ShapeSurface: {
            QPolygonF q;
            q << QPointF(2, 11) << QPointF(7, 4) << QPointF(14, 5) << QPointF(10, 13);
            p.drawPolygon(q);
            break;
        }
        case cmd::ShapeCone: {
            QPolygonF t;
            t << QPointF(8, 1.5) << QPointF(13, 12) << QPointF(3, 12);
            p.drawPolygon(t);
            p.drawEllipse(QRectF(3, 10, 10, 4));
            break;
        }
        case cmd::ShapeCylinder:
            p.drawRect(QRectF(4, 4, 8, 9));
            p.drawEllipse(QRectF(4, 2, 8, 4));
            p.drawEllipse(QRectF(4, 11, 8, 4));
            break;
        case cmd::ShapeSphere:
            p.drawEllipse(QRectF(2, 2, 12, 12));
            p.drawArc(QRectF(2, 6, 12, 4), 0, -180 * 16);
            break;
        case cmd::ShapeBox: {
            p.drawRect(QRectF(2, 5, 9, 9));
            QPolygonF top;
            top << QPointF(2, 5) << QPointF(5, 2) << QPointF(14, 2) << QPointF(11, 5);
            p.drawPolygon(top);
            QPolygonF side;
            side << QPointF(11, 5) << QPointF(14, 2) << QPointF(14, 11) << QPointF(11, 14);
            p.drawPolygon(side);
            break;
        }
        case cmd::ShapeText: {
            QFont font = p.font();
            font.setPixelSize(13);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case cmd::ShapeLight:
            p.setBrush(QColor(255, 230, 120));
            p.drawEllipse(QRectF(4, 1, 8, 9));
            p.drawRect(QRectF(6, 10, 4, 4));
            break;
        case cmd::ShapeSignal:
            p.setBrush(kInk);
            p.drawRoundedRect(QRectF(5, 1, 6, 14), 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            p.drawEllipse(QRectF(6.5, 2, 3, 3));
            p.setBrush(Qt::yellow);
            p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
            p.setBrush(Qt::green);
            p.drawEllipse(QRectF(6.5, 11, 3, 3));
            break;
        case cmd::ShapeEdit: {
            p.setBrush(kPaper);
            QPolygonF arrow;
            arrow << QPointF(3, 2) << QPointF(12, 9) << QPointF(8, 9.5) << QPointF(10.5, 14) << QPointF(8.5, 15)
                  << QPointF(6, 10.5) << QPointF(3, 13);
            p.drawPolygon(arrow);
            break;
        }
        default:
            break;
        }
    });
}

QIcon document(int command)
{
    return drawn([command](QPainter& p) {
        switch (command) {
        case cmd::FileNew: {
            p.setBrush(kPaper);
            QPolygonF page;
            page << QPointF(3, 1) << QPointF(10, 1) << QPointF(13, 4) << QPointF(13, 15) << QPointF(3, 15);
            p.drawPolygon(page);
            p.drawLine(QPointF(10, 1), QPointF(10, 4));
            p.drawLine(QPointF(10, 4), QPointF(13, 4));
            break;
        }
        case cmd::FileOpen: {
            p.setBrush(QColor(230, 200, 110));
            QPolygonF folder;
            folder << QPointF(1, 4) << QPointF(6, 4) << QPointF(7, 6) << QPointF(14, 6) << QPointF(14, 14)
                   << QPointF(1, 14);
            p.drawPolygon(folder);
            break;
        }
        case cmd::FileSave:
            p.setBrush(kBlue);
            p.drawRect(QRectF(2, 2, 12, 12));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 2, 8, 5));
            p.drawRect(QRectF(5, 10, 6, 4));
            break;
        case cmd::FilePrint:
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1, 8, 5));
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(QRectF(1, 6, 14, 6));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 10, 8, 5));
            break;
        case cmd::EditCut:
            p.drawEllipse(QRectF(2, 10, 4, 4));
            p.drawEllipse(QRectF(10, 10, 4, 4));
            p.drawLine(QPointF(5, 10), QPointF(11, 1));
            p.drawLine(QPointF(11, 10), QPointF(5, 1));
            break;
        case cmd::EditCopy:
            p.setBrush(kPaper);
            p.drawRect(QRectF(2, 2, 8, 9));
            p.drawRect(QRectF(6, 5, 8, 9));
            break;
        case cmd::EditPaste:
            p.setBrush(QColor(200, 160, 100));
            p.drawRect(QRectF(2, 3, 10, 12));
            p.setBrush(kPaper);
            p.drawRect(QRectF(7, 6, 7, 9));
            break;
        case cmd::EditDelete:
            p.setPen(QPen(QColor(190, 30, 30), 2.2));
            p.drawLine(QPointF(3, 3), QPointF(13, 13));
            p.drawLine(QPointF(13, 3), QPointF(3, 13));
            break;
        case cmd::AddNewObject:
            p.setPen(QPen(QColor(20, 130, 40), 2.4));
            p.drawLine(QPointF(8, 2), QPointF(8, 14));
            p.drawLine(QPointF(2, 8), QPointF(14, 8));
            break;
        case cmd::ObjectInfo: {
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(1, 1, 14, 14));
            QFont font = p.font();
            font.setPixelSize(11);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
            break;
        }
        case cmd::DistanceTool:
            p.drawLine(QPointF(1, 12), QPointF(15, 4));
            p.drawLine(QPointF(1, 9), QPointF(1, 15));
            p.drawLine(QPointF(15, 1), QPointF(15, 7));
            break;
        case cmd::SetCamera:
            p.setBrush(QColor(90, 90, 90));
            p.drawRect(QRectF(1, 5, 10, 8));
            QPolygonF lens;
            lens << QPointF(11, 7) << QPointF(15, 5) << QPointF(15, 13) << QPointF(11, 11);
            p.drawPolygon(lens);
            break;
        }
    });
}

}  // namespace

QIcon toolIcon(int command)
{
    switch (command) {
    case cmd::ModeHuman:
        return letter(QStringLiteral("H"), QColor(170, 70, 60));
    case cmd::ModeVehicle:
        return letter(QStringLiteral("V"), QColor(40, 110, 170));
    case cmd::ModeEnvironment:
        return letter(QStringLiteral("N"), QColor(60, 140, 70));
    case cmd::ModeEvent:
        return letter(QStringLiteral("E"), QColor(190, 130, 30));
    case cmd::ModePlayback:
        return letter(QStringLiteral("P"), QColor(110, 70, 150));
    case cmd::PlayReset:
    case cmd::PlayRewind:
    case cmd::PlayReverse:
    case cmd::PlayPause:
    case cmd::PlayPlay:
    case cmd::PlayEnd:
        return playback(command);
    case cmd::ShapeSurface:
    case cmd::ShapeCone:
    case cmd::ShapeCylinder:
    case cmd::ShapeSphere:
    case cmd::ShapeBox:
    case cmd::ShapeText:
    case cmd::ShapeLight:
    case cmd::ShapeSignal:
    case cmd::ShapeEdit:
        return shape(command);
    default:
        return document(command);
    }
}
