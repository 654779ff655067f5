/*
 * Draws physics figures described by JSON objects: graphs, inclines, circuits, magnetic fields and
 * lenses. The entry point picks a drawing routine by the figure's kind. Each routine reads its
 * parameters, derives a mapping from the figure's own units to pixels that fits the given box, and
 * then paints back to front, so later steps cover earlier ones. Small readers turn JSON values
 * into numbers, texts and points. Bad input that they or the routines detect ends in one function
 * that throws, which can happen after part of the figure is already painted.
 */
#include "figures.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "drawing.h"
#include "qt_bridge/qt_text.h"

namespace testolet::demo {
namespace {

// The noreturn mark lets a function that must return a value, such as directionOf, end with a call
// to this one.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(testolet::utf8Text(what));
}

double number(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key and a number written as a string both fail here, since neither is a JSON
    // number.
    if (!v.isDouble()) {
        fail(QStringLiteral("the figure needs the number \"%1\"").arg(QLatin1String(key)));
    }
    return v.toDouble();
}

// For optional settings: a missing key or a value of another type gives the fallback and raises no
// error.
double number(const QJsonObject& o, const char* key, double fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : fallback;
}

QString text(const QJsonObject& o, const char* key) {
    // A missing key or a value that is not a string gives an empty string. For a label this means
    // nothing is written; for a kind or type it ends in the caller's error branch.
    return o.value(QLatin1String(key)).toString();
}

QPointF pointOf(const QJsonValue& v) {
    // Anything that is not an array becomes an empty one, so the size test rejects it before the
    // elements are read.
    const QJsonArray a = v.toArray();
    if (a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()) {
        fail(QStringLiteral("a point must be [x, y]"));
    }
    return {a[0].toDouble(), a[1].toDouble()};
}

// A tick value as a pupil writes it: a decimal comma, a true minus sign, no trailing zeros.
QString tickText(double v) {
    // Tick values carry rounding errors: -0.3 + 3 * 0.1 comes out near 5.6e-17 and would be
    // printed with an exponent. The assignment also turns a negative zero into a plain one.
    if (std::abs(v) < 1e-9) {
        v = 0.0;
    }
    // Six significant digits hide the remaining rounding noise: -0.5 becomes "−0,5". From a
    // million upwards this format switches to an exponent.
    return QString::number(v, 'g', 6)
        .replace(QLatin1Char('.'), QLatin1Char(','))
        .replace(QLatin1Char('-'), QChar(0x2212));
}

QPen pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen result(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    return result;
}

// ---------------------------------------------------------------- graph

struct Axis {
    QString label;
    double min = 0.0;
    double max = 1.0;
    double step = 1.0;
    double labelStep = 1.0;
    bool ticks = true;

    std::vector<double> values(double every) const {
        std::vector<double> result;
        // The small addition rescues a last tick lost to rounding: 0.3 / 0.1 is slightly below 3
        // and would floor to 2, dropping the tick at 0.3. A range that is no whole multiple ends
        // early: 0 to 5 by 2 gives 0, 2, 4.
        const int n = static_cast<int>(std::floor((max - min) / every + 1e-6));
        for (int i = 0; i <= n; ++i) {
            // Multiplying instead of adding up keeps errors from accumulating, and makes the first
            // value exactly min. Ticks count from min, not from zero: -1 by 2 gives -1, 1, 3.
            result.push_back(min + i * every);
        }
        return result;
    }
};

Axis readAxis(const QJsonObject& o) {
    Axis a;
    a.label = text(o, "label");
    a.min = number(o, "min");
    a.max = number(o, "max");
    a.step = number(o, "step");
    // Needs step to be read already, because without a labelStep every grid line position gets a
    // label.
    a.labelStep = number(o, "labelStep", a.step);
    a.ticks = o.value(QLatin1String("ticks")).toBool(true);
    // These conditions keep later divisions sound: screenX and screenY divide by max - min, and
    // values() divides by a step.
    if (!(a.max > a.min) || !(a.step > 0.0) || !(a.labelStep > 0.0)) {
        fail(QStringLiteral("an axis needs min < max and a positive step"));
    }
    return a;
}

// Where a graph's plot lies in its box, and how its values map to the picture.
struct GraphFrame {
    // The order of the fields matters: graphFrame fills the first three by position, and the
    // metrics below are built from the fonts declared before them.
    Axis x;
    Axis y;
    QRectF box;
    QFont tickFont = sansFont(12);
    QFont labelFont = sansFont(14);
    QFontMetricsF tickMetrics{tickFont};
    QFontMetricsF labelMetrics{labelFont};
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    // Linear map: with the plot from 30 to 230 and values from 0 to 4, the value 1 lands at 30 +
    // 1/4 * 200 = 80.
    double screenX(double v) const { return left + (v - x.min) / (x.max - x.min) * (right - left); }
    double screenY(double v) const {
        // Measured up from the bottom, because picture y grows downwards: with top 20, bottom 200
        // and values 0 to 10, the value 5 lands at 110.
        return bottom - (v - y.min) / (y.max - y.min) * (bottom - top);
    }
    QPointF screen(QPointF value) const { return {screenX(value.x()), screenY(value.y())}; }
    // Where the axes cross: at zero, or at the edge of the plot nearest to it.
    double axisX() const { return screenX(std::clamp(0.0, x.min, x.max)); }
    // With y from 2 to 10 the clamp gives 2, so the horizontal axis runs along the bottom; with -5
    // to 5 it crosses halfway up.
    double axisY() const { return screenY(std::clamp(0.0, y.min, y.max)); }
};

// The plot leaves room for the vertical axis's tick labels on its left, the horizontal axis's
// label on its right, the vertical axis's label above and the tick labels below.
GraphFrame graphFrame(const QJsonObject& fig, const QRectF& box) {
    GraphFrame frame{readAxis(fig.value(QLatin1String("x")).toObject()),
                     readAxis(fig.value(QLatin1String("y")).toObject()), box};
    // The width of "0" is the minimum, which leaves room for the zero at the corner even when the
    // vertical axis has no ticks.
    double yTickWidth = frame.tickMetrics.horizontalAdvance(QStringLiteral("0"));
    if (frame.y.ticks) {
        for (double v : frame.y.values(frame.y.labelStep)) {
            yTickWidth = std::max(yTickWidth, frame.tickMetrics.horizontalAdvance(tickText(v)));
        }
    }
    frame.left = box.left() + yTickWidth + 8.0;
    // The 16 pixels hold the 13 by which drawGridAndAxes runs the horizontal arrow past the plot.
    // Changing one calls for a look at the other.
    frame.right = box.right() - frame.labelMetrics.horizontalAdvance(frame.x.label) - 16.0;
    frame.top = box.top() + frame.labelMetrics.height() + 12.0;
    frame.bottom = box.bottom() - frame.tickMetrics.height() - 6.0;
    return frame;
}

void drawGridAndAxes(QPainter& painter, const GraphFrame& frame) {
    const Axis& x = frame.x;
    const Axis& y = frame.y;
    // The grid needs ticks on both axes; switching them off on one leaves a bare sketch with axes
    // only.
    if (x.ticks && y.ticks) {
        painter.setPen(pen(kGrid, 1.0));
        for (double v : x.values(x.step)) {
            painter.drawLine(QPointF(frame.screenX(v), frame.screenY(y.min)),
                             QPointF(frame.screenX(v), frame.screenY(y.max)));
        }
        for (double v : y.values(y.step)) {
            painter.drawLine(QPointF(frame.screenX(x.min), frame.screenY(v)),
                             QPointF(frame.screenX(x.max), frame.screenY(v)));
        }
    }
    const double axisX = frame.axisX();
    const double axisY = frame.axisY();
    painter.setPen(pen(kInk, 1.5));
    // Both arrows start at the low end of their axis and end 13 pixels beyond the plot, so the
    // heads stay clear of the last grid line.
    drawArrow(painter, QPointF(frame.screenX(x.min), axisY), QPointF(frame.right + 13.0, axisY));
    drawArrow(painter, QPointF(axisX, frame.screenY(y.min)), QPointF(axisX, frame.top - 13.0));

    const double labelHeight = frame.labelMetrics.height();
    painter.setFont(frame.labelFont);
    painter.drawText(
        QRectF(axisX + 7.0, frame.box.top(), frame.box.right() - axisX - 7.0, labelHeight),
        Qt::AlignLeft | Qt::AlignVCenter, y.label);
    painter.drawText(
        QRectF(frame.right + 4.0, axisY + 3.0, frame.box.right() - frame.right - 4.0, labelHeight),
        Qt::AlignRight | Qt::AlignTop, x.label);
}

// Tick labels: those of t along the bottom of the plot, those of the vertical axis to its left;
// a shared zero at the corner is written once.
void drawTickLabels(QPainter& painter, const GraphFrame& frame) {
    const Axis& x = frame.x;
    const Axis& y = frame.y;
    const double axisX = frame.axisX();
    const double axisY = frame.axisY();
    const double tickHeight = frame.tickMetrics.height();
    const double boxLeft = frame.box.left();
    // No pen is set in this function: tick marks and texts use the ink pen that drawGridAndAxes
    // leaves behind, so that must run first.
    painter.setFont(frame.tickFont);
    // Comparing with exactly 0.0 works here because the first tick is min itself, free of
    // rounding.
    const bool cornerZero = x.min == 0.0 && y.min == 0.0;
    if (x.ticks) {
        for (double v : x.values(x.labelStep)) {
            if (cornerZero && v == 0.0) {
                continue;
            }
            const double at = frame.screenX(v);
            painter.drawLine(QPointF(at, axisY - 3.0), QPointF(at, axisY + 3.0));
            // The mark sits on the axis but the text goes under the plot, so labels stay out of
            // the curves when the axis crosses higher up. The 60 pixel rectangle serves to centre
            // the text on the tick.
            painter.drawText(QRectF(at - 30.0, frame.screenY(y.min) + 3.0, 60.0, tickHeight),
                             Qt::AlignHCenter | Qt::AlignTop, tickText(v));
        }
    }
    if (y.ticks) {
        for (double v : y.values(y.labelStep)) {
            if (cornerZero && v == 0.0) {
                continue;
            }
            const double at = frame.screenY(v);
            painter.drawLine(QPointF(axisX - 3.0, at), QPointF(axisX + 3.0, at));
            // The text ends 5 pixels left of the vertical axis, wherever the axis crosses, and is
            // centred in height on its tick.
            painter.drawText(
                QRectF(boxLeft, at - tickHeight / 2.0, axisX - boxLeft - 5.0, tickHeight),
                Qt::AlignRight | Qt::AlignVCenter, tickText(v));
        }
    }
    if (cornerZero) {
        // This does not depend on the tick settings, so a graph without ticks still has its origin
        // marked.
        painter.drawText(QRectF(boxLeft, axisY + 2.0, axisX - boxLeft - 3.0, tickHeight),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    }
}

// A curve's points in the picture: a sampled sine, or the points it lists.
QPolygonF curveLine(const QJsonObject& curve, const GraphFrame& frame) {
    QPolygonF line;
    // A curve that has both a sine and a list of points is drawn as the sine.
    if (curve.contains(QLatin1String("sine"))) {
        const QJsonObject sine = curve.value(QLatin1String("sine")).toObject();
        const double amplitude = number(sine, "amplitude");
        const double period = number(sine, "period");
        const double phase = number(sine, "phase", 0.0);
        const double from = number(sine, "from");
        const double to = number(sine, "to");
        const int samples = 240;
        for (int i = 0; i <= samples; ++i) {
            // The product is a double before the division, so i / samples is never an integer
            // division. Both ends are included, which makes 241 points.
            const double t = from + (to - from) * i / samples;
            // The phase is in radians and is added, so a positive one shifts the curve left for a
            // positive period. Amplitude 2, period 4 and phase 0 give 2 at t = 1.
            const double value = amplitude * std::sin(2.0 * std::numbers::pi * t / period + phase);
            line << QPointF(frame.screenX(t), frame.screenY(value));
        }
    } else {
        for (const QJsonValue& point : curve.value(QLatin1String("points")).toArray()) {
            line << frame.screen(pointOf(point));
        }
    }
    // Also catches a curve with neither key, whose list of points comes out empty.
    if (line.size() < 2) {
        fail(QStringLiteral("a curve needs at least two points or a sine"));
    }
    return line;
}

void drawCurves(QPainter& painter, const QJsonArray& curves, const GraphFrame& frame) {
    for (const QJsonValue& value : curves) {
        const QJsonObject curve = value.toObject();
        const bool dashed = curve.value(QLatin1String("dashed")).toBool(false);
        painter.setPen(dashed ? pen(kInk, 1.3, Qt::DashLine) : pen(kAccent, 2.4));
        const QPolygonF line = curveLine(curve, frame);
        painter.drawPolyline(line);
        if (curve.value(QLatin1String("arrow")).toBool(false)) {
            for (qsizetype i = 1; i < line.size(); ++i) {
                const QPointF mid = (line[i - 1] + line[i]) / 2.0;
                const QPointF direction = line[i] - line[i - 1];
                const double length = std::hypot(direction.x(), direction.y());
                // One head for each segment. The tip lies 6 pixels past the middle and the head is
                // 12 long, so the head is centred on the segment.
                drawArrowHead(painter, mid + direction / length * 6.0, direction, 12.0, 5.0);
            }
        }
    }
}

void drawMarks(QPainter& painter, const QJsonArray& marks, const GraphFrame& frame) {
    const QFont markFont = sansFont(15, true);
    for (const QJsonValue& value : marks) {
        const QJsonObject mark = value.toObject();
        const QPointF at = frame.screen(pointOf(mark.value(QLatin1String("at"))));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        painter.drawEllipse(at, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        // The pen was off for the dot; drawLabel needs one again, and takes its colour from it.
        painter.setPen(kInk);
        const QString side = text(mark, "side");
        // The label goes above the point unless a known side is named; an unrecognised side also
        // ends up here.
        QPointF offset(0.0, -13.0);
        if (side == QLatin1String("below")) {
            offset = {0.0, 14.0};
        } else if (side == QLatin1String("left")) {
            offset = {-12.0, -4.0};
        } else if (side == QLatin1String("right")) {
            offset = {12.0, -4.0};
        }
        drawLabel(painter, at + offset, text(mark, "text"), markFont);
    }
}

void drawGraph(QPainter& painter, const QJsonObject& fig, const QRectF& box) {
    const GraphFrame frame = graphFrame(fig, box);
    painter.save();
    // The order sets the layers: curves cover the grid and tick labels, and marks cover the
    // curves.
    drawGridAndAxes(painter, frame);
    drawTickLabels(painter, frame);
    drawCurves(painter, fig.value(QLatin1String("curves")).toArray(), frame);
    drawMarks(painter, fig.value(QLatin1String("marks")).toArray(), frame);
    painter.restore();
}

// ---------------------------------------------------------------- incline

void drawIncline(QPainter& p, const QJsonObject& fig, const QRectF& box) {
    const double degrees = number(fig, "angle");
    // Both limits are excluded, so 60 itself fails. The range keeps the tangent finite and the
    // cosine used for the slope's length well away from zero.
    if (!(degrees > 5.0 && degrees < 60.0)) {
        fail(QStringLiteral("an incline angle must lie between 5 and 60 degrees"));
    }
    const double alpha = degrees * std::numbers::pi / 180.0;
    double base = box.width() - 24.0;
    double height = base * std::tan(alpha);
    const double maxHeight = box.height() - 90.0;
    if (height > maxHeight) {
        // Shrinking the base by the same factor keeps the angle. In a box of 230 by 200 at 45
        // degrees, base and height start at 206; the height is limited to 110, and the base
        // becomes 110 as well.
        base *= maxHeight / height;
        height = maxHeight;
    }
    const QPointF a(box.left() + 12.0, box.bottom() - 22.0);   // the corner with the angle
    const QPointF c(a.x() + base, a.y());                      // the right angle
    const QPointF b(c.x(), c.y() - height);                    // the top
    // Unit vectors with y negated, because picture y grows downwards. At 30 degrees this one is
    // (0.87, -0.5) and the normal is (-0.5, -0.87).
    const QPointF along(std::cos(alpha), -std::sin(alpha));    // up the slope
    const QPointF normal(-std::sin(alpha), -std::cos(alpha));  // out of the slope

    p.save();
    p.setPen(pen(kInk, 1.6));
    p.setBrush(QColor(0xee, 0xf1, 0xf6));
    p.drawPolygon(QPolygonF({a, c, b}));
    p.setBrush(Qt::NoBrush);

    // The ground: a line with hatching under it.
    p.drawLine(QPointF(a.x() - 8.0, a.y()), QPointF(c.x() + 8.0, c.y()));
    p.setPen(pen(kInk, 1.0));
    for (double x = a.x() - 4.0; x < c.x() + 8.0; x += 10.0) {
        p.drawLine(QPointF(x, a.y()), QPointF(x - 7.0, a.y() + 7.0));
    }

    // The angle at the foot of the slope.
    p.setPen(pen(kInk, 1.3));
    const double r = 34.0;
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from the right: 30 degrees is
    // passed as 480.
    p.drawArc(QRectF(a.x() - r, a.y() - r, 2 * r, 2 * r), 0, static_cast<int>(degrees * 16));
    // On the bisector of the angle, 18 pixels outside the arc.
    const QPointF labelAt = a + QPointF(std::cos(alpha / 2.0), -std::sin(alpha / 2.0)) * (r + 18.0);
    drawLabel(p, labelAt, text(fig, "angleLabel"), sansFont(14));

    // The block.
    const double slope = base / std::cos(alpha);
    const double bw = 48.0;
    const double bh = 28.0;
    const QPointF contact = a + along * (slope * 0.52);
    // Lifting the centre by half the block's height makes its lower side rest on the slope.
    const QPointF centre = contact + normal * (bh / 2.0);
    p.save();
    p.translate(centre);
    // Positive angles turn clockwise in a QPainter, so the block is tilted up the slope with a
    // minus sign. The inner save and restore confine this to the block; the forces are drawn in
    // picture coordinates.
    p.rotate(-degrees);
    p.setPen(pen(kInk, 1.6));
    p.setBrush(QColor(0xd6, 0xe2, 0xf5));
    p.drawRect(QRectF(-bw / 2.0, -bh / 2.0, bw, bh));
    p.restore();

    const QFont forceFont = sansFont(15, false, true);
    for (const QJsonValue& fv : fig.value(QLatin1String("forces")).toArray()) {
        const QJsonObject f = fv.toObject();
        const QString dir = text(f, "along");
        QPointF u;
        QPointF labelShift;
        if (dir == QLatin1String("down")) {
            // Gravity points straight down in the picture, whatever the slope; the other three
            // directions follow the slope's own vectors.
            u = {0.0, 1.0};
            labelShift = {18.0, -10.0};
        } else if (dir == QLatin1String("normal")) {
            u = normal;
            labelShift = u * 14.0;
        } else if (dir == QLatin1String("upSlope")) {
            u = along;
            labelShift = u * 12.0 + normal * 14.0;
        } else if (dir == QLatin1String("downSlope")) {
            u = -along;
            labelShift = u * 12.0 + normal * 14.0;
        } else {
            fail(QStringLiteral("a force goes down, normal, upSlope or downSlope"));
        }
        // The length is in pixels and does not scale with the box. A length of zero draws no
        // arrow, but its label still appears.
        const QPointF tip = centre + u * number(f, "length");
        p.setPen(pen(kAccent, 2.2));
        drawArrow(p, centre, tip, 10.0, 4.5);
        p.setPen(kAccent);
        drawLabel(p, tip + labelShift, text(f, "label"), forceFont, true);
    }
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    // Drawn last so that the dot covers the point where the force arrows start.
    p.drawEllipse(centre, 2.5, 2.5);
    p.restore();
}

// ---------------------------------------------------------------- circuit

void drawCircuit(QPainter& p, const QJsonObject& fig, const QRectF& box) {
    const double unit = number(fig, "unit", 36.0);
    const QJsonArray elements = fig.value(QLatin1String("elements")).toArray();

    // The grid points of the elements fix the size of the drawing, centred in the box.
    QRectF extent;
    // The first point replaces the empty rectangle. Otherwise (0, 0) would count as a point, and a
    // circuit from (2, 2) to (4, 4) would be centred on (2, 2) instead of (3, 3).
    bool first = true;
    auto include = [&](QPointF g) {
        if (first) {
            extent = QRectF(g, g);
            first = false;
        } else {
            extent.setLeft(std::min(extent.left(), g.x()));
            extent.setRight(std::max(extent.right(), g.x()));
            extent.setTop(std::min(extent.top(), g.y()));
            extent.setBottom(std::max(extent.bottom(), g.y()));
        }
    };
    for (const QJsonValue& ev : elements) {
        const QJsonObject e = ev.toObject();
        // Elements carry different keys: a junction is placed by "at", a wire by "points" and the
        // others by their two ends. Only the keys present are counted.
        for (const char* key : {"from", "to", "at"}) {
            if (e.contains(QLatin1String(key))) {
                include(pointOf(e.value(QLatin1String(key))));
            }
        }
        for (const QJsonValue& pv : e.value(QLatin1String("points")).toArray()) {
            include(pointOf(pv));
        }
    }
    // Puts the middle of the extent on the middle of the box. With unit 36, an extent from (0, 0)
    // to (4, 2) and a box centre of (115, 80), the origin is (43, 44). Labels and the thickness of
    // symbols are not part of the extent.
    const QPointF origin = box.center() - extent.center() * unit;
    auto P = [&](QPointF g) { return origin + g * unit; };

    const QFont labelFont = sansFont(15, false, true);
    p.save();
    for (const QJsonValue& ev : elements) {
        const QJsonObject e = ev.toObject();
        const QString type = text(e, "type");
        // Set afresh for each element, because the previous one may have left a plate's thick pen
        // or a filled brush.
        p.setPen(pen(kInk, 1.7));
        p.setBrush(Qt::NoBrush);
        if (type == QLatin1String("wire")) {
            QPolygonF line;
            for (const QJsonValue& pv : e.value(QLatin1String("points")).toArray()) {
                line << P(pointOf(pv));
            }
            p.drawPolyline(line);
            // Wires and junctions must leave the loop before "from" and "to" are read, since
            // pointOf throws on a missing point.
            continue;
        }
        if (type == QLatin1String("junction")) {
            p.setBrush(kInk);
            p.drawEllipse(P(pointOf(e.value(QLatin1String("at")))), 3.3, 3.3);
            continue;
        }
        const QPointF from = P(pointOf(e.value(QLatin1String("from"))));
        const QPointF to = P(pointOf(e.value(QLatin1String("to"))));
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        if (length <= 0.0) {
            fail(QStringLiteral("a circuit element needs two different ends"));
        }
        const QPointF u = d / length;
        const QPointF n(-u.y(), u.x());
        const QPointF mid = (from + to) / 2.0;
        // Decides on which axis the label is moved away; a slanted element counts by its larger
        // component.
        const bool vertical = std::abs(u.y()) > std::abs(u.x());
        const QString side = text(e, "labelSide");
        double halfBody = 0.0;
        double halfThickness = 0.0;

        if (type == QLatin1String("resistor")) {
            // Long elements get a body of fixed size and short ones a proportional body: over 72
            // pixels, 25.9 is cut to 22; over 36 pixels it is 13. Lead wires thus remain at both
            // ends.
            halfBody = std::min(length * 0.36, 22.0);
            halfThickness = 7.5;
            p.drawLine(from, mid - u * halfBody);
            p.drawLine(mid + u * halfBody, to);
            p.setBrush(kPaper);
            QPolygonF body(
                {mid - u * halfBody + n * halfThickness, mid + u * halfBody + n * halfThickness,
                 mid + u * halfBody - n * halfThickness, mid - u * halfBody - n * halfThickness});
            p.drawPolygon(body);
        } else if (type == QLatin1String("source")) {
            // The long thin plate is the positive pole, on the side of "to".
            const double gap = 3.5;
            halfThickness = 14.0;
            p.drawLine(from, mid - u * gap);
            p.drawLine(mid + u * gap, to);
            p.setPen(pen(kInk, 4.5, Qt::SolidLine));
            // The short thick plate faces "from", so swapping the two ends in the data reverses
            // the polarity.
            p.drawLine(mid - u * gap + n * 7.0, mid - u * gap - n * 7.0);
            p.setPen(pen(kInk, 1.8));
            p.drawLine(mid + u * gap + n * 14.0, mid + u * gap - n * 14.0);
        } else if (type == QLatin1String("ammeter")) {
            const double radius = 13.0;
            halfThickness = radius;
            p.drawLine(from, mid - u * radius);
            p.drawLine(mid + u * radius, to);
            p.setBrush(kPaper);
            p.drawEllipse(mid, radius, radius);
            drawLabel(p, mid, QStringLiteral("A"), sansFont(15, true));
        } else {
            // The ends are read before the type is checked, so an unknown element without valid
            // ends is reported for its points first.
            fail(QStringLiteral("unknown circuit element \"%1\"").arg(type));
        }

        const QString label = text(e, "label");
        if (!label.isEmpty()) {
            p.setPen(kInk);
            const double away = halfThickness + 13.0;
            QPointF at = mid + QPointF(0.0, -away);
            if (vertical) {
                // A vertical element is labelled on the left unless "right" is given, and a
                // horizontal one above unless "below" is given. For an ammeter the label centre is
                // 13 + 13 = 26 pixels away.
                at = mid + QPointF(side == QLatin1String("right") ? away : -away, 0.0);
            } else if (side == QLatin1String("below")) {
                at = mid + QPointF(0.0, away);
            }
            drawLabel(p, at, label, labelFont);
        }
    }
    p.restore();
}

// ---------------------------------------------------------------- magnetic field

QPointF directionOf(const QString& name) {
    if (name == QLatin1String("right")) {
        return {1.0, 0.0};
    }
    if (name == QLatin1String("left")) {
        return {-1.0, 0.0};
    }
    if (name == QLatin1String("up")) {
        // Up is negative because picture y grows downwards.
        return {0.0, -1.0};
    }
    if (name == QLatin1String("down")) {
        return {0.0, 1.0};
    }
    fail(QStringLiteral("a direction is right, left, up or down"));
}

void drawMagneticField(QPainter& p, const QJsonObject& fig, const QRectF& box) {
    const int rows = static_cast<int>(number(fig, "rows"));
    const int cols = static_cast<int>(number(fig, "cols"));
    // A missing or different value counts as a field towards the viewer and is drawn as dots in
    // rings.
    const bool away = text(fig, "field") == QLatin1String("away");
    const QJsonObject particle = fig.value(QLatin1String("particle")).toObject();
    const double prow = number(particle, "row");
    const double pcol = number(particle, "col");

    // Grid units: the crosses sit at cell centres, 0..cols by 0..rows; the particle may lie
    // left of the field.
    const double minX = std::min(0.0, pcol - 0.8);
    const double maxX = cols + 0.8;  // room for the field's letter
    // The tightest of width, height and a cap of 46 wins. With a box of 230 by 160, 3 rows, 4
    // columns and the particle at column -0.5, the width gives 230 / 6.1 = 37.7 and the height
    // 47.1, so the cell is 37.7.
    const double cell = std::min({box.width() / (maxX - minX), box.height() / (rows + 0.4), 46.0});
    // Centres the whole span from minX to maxX, so the particle's margin and the letter count and
    // the field itself may sit off centre.
    const QPointF origin(box.center().x() - (minX + maxX) / 2.0 * cell,
                         box.center().y() - rows / 2.0 * cell);
    auto P = [&](double col, double row) { return origin + QPointF(col * cell, row * cell); };

    p.save();
    p.setPen(pen(kGrid, 1.2, Qt::DashLine));
    p.drawRect(QRectF(P(0.0, 0.0), P(cols, rows)));
    p.setPen(pen(kInk, 1.6));
    const double s = 6.0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QPointF at = P(c + 0.5, r + 0.5);
            if (away) {
                p.drawLine(at + QPointF(-s, -s), at + QPointF(s, s));
                p.drawLine(at + QPointF(-s, s), at + QPointF(s, -s));
            } else {
                p.drawEllipse(at, s, s);
                p.setBrush(kInk);
                p.drawEllipse(at, 2.0, 2.0);
                // Cleared again, or the next ring would be filled and its dot would disappear.
                p.setBrush(Qt::NoBrush);
            }
        }
    }
    const QFont letterFont = sansFont(16, true, true);
    drawLabel(p, P(cols + 0.45, 0.5), text(fig, "fieldLabel"), letterFont, true);

    const QPointF centre = P(pcol, prow);
    const double radius = 11.0;
    const QPointF u = directionOf(text(particle, "velocity"));
    const QPointF n(u.y(), -u.x());
    p.setPen(pen(kAccent, 2.4));
    const QPointF tip = centre + u * (cell * 1.7);
    // The arrow starts at the particle's rim, while its tip is measured from the centre: 1.7
    // cells, which puts it on a cell boundary when the particle is 0.2 or 0.3 off one.
    drawArrow(p, centre + u * radius, tip, 11.0, 5.0);
    p.setPen(kAccent);
    // The letter goes just beyond the tip, on the line between two rows of the field.
    drawLabel(p, tip + u * 13.0 + n * 2.0, text(particle, "velocityLabel"), letterFont, true);

    p.setPen(pen(kInk, 1.6));
    p.setBrush(QColor(0xff, 0xea, 0xc8));
    // Painted after the field and the arrow, so the filled disc hides any symbol beneath it and
    // the sign stays readable.
    p.drawEllipse(centre, radius, radius);
    // Only "-" gives a negative particle; a missing sign counts as plus.
    const QString sign = text(particle, "sign") == QLatin1String("-") ? QStringLiteral("\u2212")
                                                                      : QStringLiteral("+");
    drawLabel(p, centre + QPointF(0.0, -0.5), sign, sansFont(17, true));
    drawLabel(p, centre + QPointF(-radius - 6.0, radius + 9.0), text(particle, "label"),
              letterFont);
    p.restore();
}

// ---------------------------------------------------------------- lens

void drawLens(QPainter& p, const QJsonObject& fig, const QRectF& box) {
    const double focus = number(fig, "focus");
    const QJsonArray range = fig.value(QLatin1String("range")).toArray();
    if (range.size() != 2 || !(focus > 0.0)) {
        fail(QStringLiteral("a lens needs a positive focus and a range [from, to]"));
    }
    const double from = range[0].toDouble();
    const double to = range[1].toDouble();
    const QJsonObject object = fig.value(QLatin1String("object")).toObject();
    const double at = number(object, "at");
    const double height = number(object, "height");
    // In the same units as the focus. The default reaches beyond the object so that a parallel ray
    // meets the lens: height 2 gives 3.2, while height 1 gives the minimum of 2.2.
    const double lensHalf = number(fig, "lensHalfHeight", std::max(2.2, height * 1.6));
    // A figure that does not name its lens gets a converging one.
    const bool converging = text(fig, "lens") != QLatin1String("diverging");

    // One scale for both directions keeps the angles of the rays true. A box of 230 by 160 with
    // range -5 to 5 and half height 2.2 gives 22.1 across and 27.6 down, so 22.1 is used.
    const double scale =
        std::min(box.width() / (to - from + 0.4), box.height() / (2.0 * lensHalf + 1.4));
    auto P = [&](double x, double y) {
        // The lens is at x = 0 in figure units, but the middle of the range is at the middle of
        // the box, so an uneven range shifts the lens sideways.
        return QPointF(box.center().x() + (x - (from + to) / 2.0) * scale,
                       box.center().y() - y * scale);
    };

    p.save();
    p.setPen(pen(kInk, 1.3));
    p.drawLine(P(from, 0.0), P(to, 0.0));

    // The lens: a line with arrowheads pointing out (converging) or in (diverging).
    p.setPen(pen(kInk, 2.2));
    p.drawLine(P(0.0, lensHalf), P(0.0, -lensHalf));
    const QPointF up(0.0, converging ? -1.0 : 1.0);
    // For a diverging lens the tip moves 10 pixels inwards, which is the length of the head, so
    // the base of the head lies at the end of the line.
    drawArrowHead(p, converging ? P(0.0, lensHalf) : P(0.0, lensHalf) + QPointF(0, 10), up, 10.0,
                  6.0);
    drawArrowHead(p, converging ? P(0.0, -lensHalf) : P(0.0, -lensHalf) - QPointF(0, 10), -up, 10.0,
                  6.0);

    const QFont markFont = sansFont(14, false, true);
    p.setPen(pen(kInk, 1.3));
    for (const double k : {-2.0, -1.0, 1.0, 2.0}) {
        const QPointF m = P(k * focus, 0.0);
        // Marks beyond the drawn axis are left out: with focus 2 and range -5 to 3, the marks at
        // -4, -2 and 2 appear and the one at 4 does not.
        if (k * focus < from || k * focus > to) {
            continue;
        }
        p.drawLine(m + QPointF(0.0, -4.0), m + QPointF(0.0, 4.0));
        drawLabel(p, m + QPointF(0.0, 15.0),
                  std::abs(k) == 2.0 ? QStringLiteral("2F") : QStringLiteral("F"), markFont);
    }
    drawLabel(p, P(0.0, 0.0) + QPointF(10.0, 15.0), QStringLiteral("O"), markFont);

    // Rays from the top of the object up to the lens; the pupil continues them.
    const QPointF top = P(at, height);
    p.setPen(pen(kAccent, 1.6));
    for (const QJsonValue& rv : fig.value(QLatin1String("rays")).toArray()) {
        const QString ray = rv.toString();
        QPointF end;
        if (ray == QLatin1String("parallel")) {
            // A ray parallel to the axis meets the lens at the object's own height, while the
            // other kind goes to the optical centre.
            end = P(0.0, height);
        } else if (ray == QLatin1String("center")) {
            end = P(0.0, 0.0);
        } else {
            fail(QStringLiteral("a ray is parallel or center"));
        }
        p.drawLine(top, end);
        // A twelfth of the ray past its middle: on a ray of 120 pixels the tip is 10 pixels
        // further on, so the base of the head is at the middle.
        drawArrowHead(p, (top + end) / 2.0 + (end - top) / 12.0, end - top, 10.0, 4.0);
    }

    p.setPen(pen(kInk, 2.4));
    // Drawn after the rays, so the object's arrow covers the point where they start.
    drawArrow(p, P(at, 0.0), top, 11.0, 5.0);
    const QFont letterFont = sansFont(15, false, true);
    p.setPen(kInk);
    drawLabel(p, P(at, 0.0) + QPointF(0.0, 15.0), text(object, "bottom"), letterFont);
    drawLabel(p, top + QPointF(-11.0, -2.0), text(object, "top"), letterFont);
    p.restore();
}

}  // namespace

int figureWidth(const QJsonObject& figure) {
    // The width is optional and a fraction is cut off: 230.9 gives 230.
    return static_cast<int>(number(figure, "width", 230.0));
}

void drawFigure(QPainter& p, const QJsonObject& figure, const QRectF& box) {
    const QString kind = text(figure, "kind");
    if (kind == QLatin1String("graph")) {
        drawGraph(p, figure, box);
    } else if (kind == QLatin1String("incline")) {
        drawIncline(p, figure, box);
    } else if (kind == QLatin1String("circuit")) {
        drawCircuit(p, figure, box);
    } else if (kind == QLatin1String("magneticField")) {
        drawMagneticField(p, figure, box);
    } else if (kind == QLatin1String("lens")) {
        drawLens(p, figure, box);
    } else {
        // Kinds are compared exactly, case included; a figure without a kind arrives here with an
        // empty name.
        fail(QStringLiteral("unknown figure kind \"%1\"").arg(kind));
    }
}

}  // namespace testolet::demo
