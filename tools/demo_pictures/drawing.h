#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace testolet::demo {

// Colours and fonts shared by the question text and the figures.
inline const QColor kInk{0x1a, 0x1a, 0x1a};     // text and lines
inline const QColor kAccent{0x0d, 0x3b, 0x8c};  // curves, rays, forces
inline const QColor kGrid{0xc8, 0xcd, 0xd6};    // graph grid
inline const QColor kPaper{0xff, 0xff, 0x80};   // the trainer's picture background
inline const QColor kNumber{0x8a, 0x1c, 0x1c};  // option numbers

inline const QString kFontFamily = QStringLiteral("Liberation Sans");

QFont sansFont(int pixelSize, bool bold = false, bool italic = false);

// A straight line with a filled arrowhead at `to`.
void drawArrow(QPainter& p, QPointF from, QPointF to, double headLength = 9.0,
               double headHalfWidth = 4.0);

// A filled arrowhead at `tip`, pointing along `direction`.
void drawArrowHead(QPainter& p, QPointF tip, QPointF direction, double headLength = 9.0,
                   double headHalfWidth = 4.0);

// Text centred on `centre`; an underscore starts a subscript ("F_тр", "R_1"). With `vector` a
// small arrow is drawn over the letter, as over a vector's name.
void drawLabel(QPainter& p, QPointF centre, const QString& text, const QFont& font,
               bool vector = false);

}  // namespace testolet::demo
