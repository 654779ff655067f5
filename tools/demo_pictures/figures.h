#pragma once

#include <QJsonObject>
#include <QPainter>
#include <QRectF>

namespace testolet::demo {

// The width in pixels that a figure asks for ("width", or a default for its kind).
int figureWidth(const QJsonObject& figure);

// Draws a figure described by its "kind" and parameters inside `box`:
//   graph          axes with ticks, grid, polylines, sine curves and marked points;
//   incline        a block resting on an inclined plane with the forces acting on it;
//   circuit        wires, resistors, a source, an ammeter and junctions on a grid;
//   magneticField  a uniform field seen end-on with a charged particle and its velocity;
//   lens           a thin lens on its principal axis with foci, an object and rays.
// Throws std::runtime_error naming what is wrong in the description.
void drawFigure(QPainter& p, const QJsonObject& figure, const QRectF& box);

}  // namespace testolet::demo
