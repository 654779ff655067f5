/*
 * Prints a set on A4 paper: pages of questions first, then one page with the answer key. printSet
 * lays out the device, works out the page size in device pixels and passes that Page to the
 * drawing helpers, which share the one painter and set the font they need on it before drawing.
 * Question numbers and key rows both come from the index in set.questions, so the two match.
 * Lengths are in millimetres times page.mm, which keeps the layout the same at another resolution.
 */
#include "editor/set_printing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "editor/renderer.h"

namespace testolet::editor {
namespace {

// The page in the device's pixels, and its lengths.
struct Page {
    QRect area;  // inside the margins
    double mm = 1.0;
};

QFont font(double pointSize, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

// Draws below page.area, in the strip printSet keeps free for it. The pen goes back to black at
// the end, because text drawn later uses whatever pen the painter holds.
void footer(QPainter& painter, const Page& page, int number, int count) {
    painter.setFont(font(9));
    painter.setPen(Qt::darkGray);
    const QRect below(page.area.left(), page.area.bottom() + int(3 * page.mm), page.area.width(),
                      int(6 * page.mm));
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Страница %1 из %2").arg(number).arg(count));
    painter.setPen(Qt::black);
}

void drawQuestion(QPainter& painter, const QuestionDraft& q, int number, LabelStyle labels,
                  const QRect& slot, const Page& page) {
    painter.setFont(font(12, true));
    // Metrics are taken for the painter's device: the same point size is many more pixels on a
    // printer than on a screen.
    const int heading = QFontMetrics(painter.font(), painter.device()).height();
    painter.drawText(QRect(slot.left(), slot.top(), slot.width(), heading),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Вопрос %1").arg(number));
    // The 4 mm taken off the bottom separate this question's frame from the next heading.
    const QRect room = slot.adjusted(0, heading + int(1.5 * page.mm), 0, -int(4 * page.mm));
    const QSize size =
        QSize(kPictureWidth, kPictureHeight).scaled(room.size(), Qt::KeepAspectRatio);
    const QRect box(room.topLeft(), size);
    const Rendering r = renderQuestion(q, labels);
    // A question that can't be rendered still gets its heading and frame, with the reason printed
    // inside, so the numbering and the page count don't shift.
    if (r.image.isNull()) {
        painter.setFont(font(10));
        painter.drawText(box.adjusted(int(3 * page.mm), int(3 * page.mm), 0, 0), Qt::TextWordWrap,
                         r.error);
    } else {
        painter.fillRect(box, kPictureBackground);  // as around a smaller picture on screen
        const QSize picture = r.image.size().scaled(box.size(), Qt::KeepAspectRatio);
        // The box keeps the proportions of kPictureWidth by kPictureHeight, so one factor serves
        // both directions: a picture half of kPictureWidth wide covers half of the box's width. A
        // picture too large in either direction is fitted into the box instead.
        const double scale = double(box.width()) / kPictureWidth;
        // The trainer shows a smaller picture at its size in the top left corner.
        const QSize shown = r.image.width() <= kPictureWidth && r.image.height() <= kPictureHeight
                                ? QSize(int(r.image.width() * scale), int(r.image.height() * scale))
                                : picture;
        painter.drawImage(QRect(box.topLeft(), shown), r.image);
    }
    painter.setPen(QPen(Qt::black, std::max(1.0, 0.3 * page.mm)));
    painter.drawRect(box);
}

void drawKey(QPainter& painter, const SetDraft& set, const Page& page) {
    painter.setFont(font(16, true));
    const int line = QFontMetrics(painter.font(), painter.device()).height();
    painter.drawText(QRect(page.area.left(), page.area.top(), page.area.width(), line * 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Ответы: ") + set.title);
    painter.setFont(font(12));
    const int row = QFontMetrics(painter.font(), painter.device()).height() * 3 / 2;
    const int top = page.area.top() + line * 3;
    // At least 1, since perColumn is a divisor below. Rows fill a column downwards before the next
    // starts: with 30 to a column, index 31 lands in column 1, row 1.
    const int perColumn = std::max(1, (page.area.bottom() - top) / row);
    const int columnWidth = page.area.width() / 4;
    for (int i = 0; i < set.questions.size(); ++i) {
        const int right = set.questions[i].right;
        // right counts from 1 and optionLabel from 0. A right outside 1 to 4, such as 0 for an
        // answer not chosen, prints as a dash.
        const QString answer =
            right >= 1 && right <= 4 ? optionLabel(set.labels, right - 1) : QStringLiteral("—");
        const QRect cell(page.area.left() + (i / perColumn) * columnWidth,
                         top + (i % perColumn) * row, columnWidth, row);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 — %2").arg(i + 1).arg(answer));
    }
}

}  // namespace

// Returns the number of pages printed, the key included, or 0 if painting couldn't start.
int printSet(const SetDraft& set, QPagedPaintDevice& device) {
    // Set before the painter begins and before width() and height() are read, as both depend on
    // the layout.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 20), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) {
        return 0;
    }
    Page page;
    // At 300 dpi this is 300 / 25.4, about 11.8 pixels.
    page.mm = device.logicalDpiX() / 25.4;
    page.area =
        QRect(0, 0, device.width(), device.height() - int(8 * page.mm));  // the footer below
    // Rounds up: with 3 to a page, 7 questions would give (7 + 2) / 3 = 3 pages. An empty set
    // still gets one page for its title, so the count is then 2.
    const int questionPages =
        std::max(1, int((set.questions.size() + kQuestionsPerPage - 1) / kQuestionsPerPage));
    const int count = questionPages + 1;

    painter.setFont(font(16, true));
    const int titleHeight = QFontMetrics(painter.font(), painter.device()).height() * 2;
    for (int p = 0; p < questionPages; ++p) {
        // begin() has already opened the first page.
        if (p > 0) {
            device.newPage();
        }
        QRect area = page.area;
        if (p == 0) {
            painter.setFont(font(16, true));
            painter.drawText(QRect(area.left(), area.top(), area.width(), titleHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, set.title);
            area.setTop(area.top() + titleHeight);
        }
        // The title's height is taken off on later pages too, though they have no title, so that
        // pictures come out the same size throughout.
        const int slot = (page.area.height() - titleHeight) / kQuestionsPerPage;
        for (int k = 0; k < kQuestionsPerPage; ++k) {
            const int i = p * kQuestionsPerPage + k;
            if (i >= set.questions.size()) {
                break;
            }
            drawQuestion(painter, set.questions[i], i + 1, set.labels,
                         QRect(area.left(), area.top() + k * slot, area.width(), slot), page);
        }
        footer(painter, page, p + 1, count);
    }
    device.newPage();
    drawKey(painter, set, page);
    footer(painter, page, count, count);
    painter.end();
    return count;
}

}  // namespace testolet::editor
