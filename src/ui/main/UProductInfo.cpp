// SPDX-License-Identifier: MIT
#include "UProductInfo.h"

#include "UAccessEngine.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The picture of dist/ambertide.svg: an amber tile, a wave and braces.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All drawing below is in a 64 by 64 grid. For size 16 the factor is 0.25, so the tile from 4
    // to 60 lands on 1 to 15.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc8, 0x74, 0x1c));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    QPainterPath wave(QPointF(8, 40));
    // x takes the values 8, 24 and 40, giving three humps 16 wide from 8 to 56. Each hump rises
    // toward y 32 and dips toward y 48 around the base line at 40.
    for (int x = 8; x < 56; x += 16) {
        wave.quadTo(x + 4, 32, x + 8, 40);
        wave.quadTo(x + 12, 48, x + 16, 40);
    }
    wave.lineTo(56, 56);
    wave.lineTo(8, 56);
    wave.closeSubpath();
    // The clip is the tile's square, not its rounded outline, so only paint outside that square is
    // cut.
    painter.setClipRect(QRectF(4, 4, 56, 56));
    painter.setBrush(QColor(0xf2, 0xb3, 0x5a));
    painter.drawPath(wave);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 10, 56, 30), Qt::AlignCenter, QStringLiteral("{ }"));
    return pixmap;
}

}  // namespace

QIcon ProductInfo::ProgramIcon()
{
    QIcon drawn;
    // Six sizes are drawn, so QIcon can pick the closest pixmap for a menu, the title bar or a
    // large view.
    for (int size : {16, 24, 32, 48, 64, 128})
        drawn.addPixmap(DrawIcon(size));
    // fromTheme returns the drawn icon whenever the current theme has no "ambertide" entry.
    return QIcon::fromTheme(QStringLiteral("ambertide"), drawn);
}

QString ProductInfo::AboutText()
{
    // AMBERTIDE_VERSION is joined to the text by adjacent literals, so it must expand to a string
    // literal.
    return QStringLiteral("Ambertide " AMBERTIDE_VERSION "\n\nImports JSON data into Access-style databases.\n\nQt ")
        + QString::fromLatin1(qVersion()) + QStringLiteral("\nSQLite ") + AccessEngine::SQLiteVersion()
        + QStringLiteral("\n\n") + Licence;
}
