// SPDX-License-Identifier: MIT
#include "UImageList.h"

#include <QPainter>
#include <functional>
#include <QPixmap>

namespace {

// Every icon is painted at 16 by 16 pixels on a transparent background.
constexpr int Size = 16;

// Runs draw on a fresh antialiased pixmap and wraps the result in an icon.
QIcon Paint(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

void Cylinder(QPainter& p)
{
    p.setPen(QColor(40, 70, 120));
    p.setBrush(QColor(120, 160, 220));
    p.drawRect(QRectF(2.5, 4, 11, 8));
    p.setPen(Qt::NoPen);
    // The bottom ellipse has no outline, so only its lower half is stroked by the arc. The top
    // ellipse is drawn over the body, and the side lines are stroked again afterwards.
    p.drawEllipse(QRectF(2.5, 9.5, 11, 5));
    p.setPen(QColor(40, 70, 120));
    p.drawArc(QRectF(2.5, 9.5, 11, 5), 180 * 16, 180 * 16);
    p.setBrush(QColor(170, 200, 240));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 5));
    p.drawLine(QPointF(2.5, 4), QPointF(2.5, 12));
    p.drawLine(QPointF(13.5, 4), QPointF(13.5, 12));
}

// mark is the colour of the small block inside the folder, the same colour that heads the table or
// view grid icon.
void Folder(QPainter& p, const QColor& mark)
{
    p.setPen(QColor(150, 110, 30));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRect(QRectF(5, 7, 6, 4));
}

void Grid(QPainter& p, const QColor& head)
{
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(head);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
    p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 13.5));
}

}  // namespace

// The order of the Add calls must match TDBObjectView::TImage, because Icon looks icons up by
// index. Reordering them would swap the icons in the tree.
void FillDBObjectImages(TImageList& images)
{
    const QColor tableHead(90, 140, 210);
    const QColor viewHead(90, 170, 110);
    images.Add(Paint(Cylinder));
    images.Add(Paint([&](QPainter& p) { Folder(p, tableHead); }));
    images.Add(Paint([&](QPainter& p) { Folder(p, viewHead); }));
    images.Add(Paint([&](QPainter& p) { Grid(p, tableHead); }));
    images.Add(Paint([&](QPainter& p) { Grid(p, viewHead); }));
}
