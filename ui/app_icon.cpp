/*
 * Draws the program icon as vector shapes on a 32-unit grid scaled to each requested pixel size,
 * then gathers one pixmap per size into a single QIcon. The platform picks the closest size for a
 * title bar or notification area.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace quillan {
namespace {

QPixmap ClockFace(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are in a 32-unit square: at size 16 one unit is half a pixel, and at
    // size 64 it is two pixels.
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);
    painter.setPen(QPen(QColor(0x1d, 0x3f, 0x8a), 2.5));
    painter.setBrush(QColor(0xf4, 0xf7, 0xfc));
    painter.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    painter.setPen(QPen(QColor(0x1d, 0x3f, 0x8a), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 16), QPointF(16, 8));
    painter.drawLine(QPointF(16, 16), QPointF(9, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd2, 0x2b, 0x2b));
    painter.drawEllipse(QPointF(16, 16), 2.2, 2.2);
    return pixmap;
}

} // namespace

QIcon AppIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(ClockFace(size));
    }
    return icon;
}

} // namespace quillan
