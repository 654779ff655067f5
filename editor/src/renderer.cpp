/*
 * Draws a question as the picture the pupil sees and reports what had to be shrunk or cut. A typed
 * question is laid out at smaller and smaller text sizes until it fits, then painted from the same
 * measured Layout; a picture question is decoded, cropped and scaled down. pictureSize works out
 * the resulting size without drawing, so it has to follow the same rules for cropping and
 * rounding. pictureFileBytes comes last and needs the Rendering made from the same question.
 */
#include "editor/renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/formula.h"
#include "editor/formula_painter.h"
#include "editor/image_file.h"
#include "editor/markup.h"
#include "qt_bridge/qt_text.h"
#include "quiz/text/error.h"

namespace testolet::editor {
namespace {

constexpr double kMargin = 10.0;
constexpr double kGap = 12.0;
constexpr double kColumnGap = 14.0;
constexpr double kLargestFigureShare = 0.46;  // of the width, for a figure beside the text
const QColor kInk{0x1a, 0x1a, 0x1a};
const QColor kLabelInk{0x8a, 0x1c, 0x1c};
const QString kFontFamily = QStringLiteral("Liberation Sans");

QFont fontOf(int pixels, bool bold = false) {
    QFont font(kFontFamily);
    // A size in pixels, unlike one in points, does not change with the screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);  // the same shapes offscreen and on screen
    return font;
}

// Keeps a number with its unit and an equation with its sides on one line: "3 Ом", "g = 10".
QList<Run> keptTogether(QList<Run> runs) {
    // The lookahead leaves the next character in place, and a digit there does not match: "10 20"
    // may still break between its numbers. Each run is searched alone, so a space that ends one
    // run is not joined to the next.
    static const QRegularExpression numberThenWord(QStringLiteral("(\\d) (?=[^\\s\\d])"));
    static const QRegularExpression aroundEquals(QStringLiteral(" = "));
    for (Run& run : runs) {
        run.text.replace(numberThenWord, QStringLiteral("\\1\u00a0"));
        run.text.replace(aroundEquals, QStringLiteral("\u00a0=\u00a0"));
    }
    return runs;
}

std::unique_ptr<QTextDocument> documentOf(const QString& markup, int pixels) {
    auto document = std::make_unique<QTextDocument>();
    // The margins come from layOut; a margin of the document's own would be added to them and
    // upset the measuring.
    document->setDocumentMargin(0);
    document->setDefaultFont(fontOf(pixels));
    // Formulas go in as pictures of their own, drawn at the text's size.
    QString html;
    int formulas = 0;
    for (const TextPart& part : splitFormulas(parseMarkup(markup))) {
        if (part.formula.isEmpty()) {
            html += toHtml(keptTogether(part.runs));
            continue;
        }
        // Each formula needs a name of its own, formula:0, formula:1 and so on, or a later image
        // would replace an earlier one in the same document.
        const QString name = QStringLiteral("formula:%1").arg(formulas++);
        const QImage image = formulaImage(part.formula, fontOf(pixels), kInk);
        // The images are put in before setHtml brings the tags that refer to them.
        document->addResource(QTextDocument::ImageResource, QUrl(name), image);
        html += QStringLiteral(
                    "<img src=\"%1\" width=\"%2\" height=\"%3\" "
                    "style=\"vertical-align: middle\">")
                    .arg(name)
                    .arg(image.width())
                    .arg(image.height());
    }
    document->setHtml(html);
    return document;
}

void drawDocument(QPainter& p, QTextDocument& document, QPointF at, const QColor& ink) {
    // The shift must not carry over to what is drawn next, so the painter's state is restored at
    // the end.
    p.save();
    p.translate(at);
    QAbstractTextDocumentLayout::PaintContext context;
    // This colours text that has no colour of its own; formulas were already painted in their ink
    // by documentOf.
    context.palette.setColor(QPalette::Text, ink);
    document.documentLayout()->draw(&p, context);
    p.restore();
}

// Where the text, the figure and the options go at one text size.
struct Layout {
    int pixels = 0;
    // The documents keep the widths set while measuring, so draw gets the same line breaks. Being
    // unique pointers, they let a Layout be moved but not copied.
    std::unique_ptr<QTextDocument> text;
    std::vector<std::unique_ptr<QTextDocument>> options;
    double labelWidth = 0;
    int columns = 1;
    double columnWidth = 0;
    double rowGap = 0;
    // Includes the gaps between the rows of options, but none after the last.
    double optionsHeight = 0;
    QRectF textArea;
    QRectF figure;  // empty without a figure
    // At most 1.0: a figure is shrunk to fit but not enlarged.
    double figureScale = 1.0;
    double height = 0;  // of the text, the figure below it and the options
    bool fits = false;
};

// The tallest option sets the height of its row. Four options must be present, and columns must be
// 1, 2 or 4.
double optionRowHeight(const Layout& l, int row) {
    double h = 0;
    for (int k = row * l.columns; k < (row + 1) * l.columns; ++k) {
        h = std::max(h, l.options[k]->size().height());
    }
    return h;
}

void layOutOptions(Layout& l, double width) {
    double widest = 0;
    for (const auto& option : l.options) {
        // A width of -1 turns wrapping off, so idealWidth gives the length of the option on a
        // single line.
        option->setTextWidth(-1);
        widest = std::max(widest, option->idealWidth());
    }
    // Takes the most columns in which the widest option stays on one line. In a width of 600 four
    // columns are (600 - 42) / 4 = 139.5 wide and two are 293, so a label and option of 150
    // together give two columns. One column is accepted even when too narrow, and the option then
    // wraps.
    for (const int columns : {4, 2, 1}) {
        l.columns = columns;
        l.columnWidth = (width - (columns - 1) * kColumnGap) / columns;
        if (l.labelWidth + widest <= l.columnWidth || columns == 1) {
            break;
        }
    }
    l.optionsHeight = 0;
    const int rows = 4 / l.columns;
    for (auto& option : l.options) {
        // The heights depend on the wrapping, so this has to come before the rows are measured.
        option->setTextWidth(l.columnWidth - l.labelWidth);
    }
    for (int row = 0; row < rows; ++row) {
        l.optionsHeight += optionRowHeight(l, row) + (row > 0 ? l.rowGap : 0);
    }
}

// A formula is one picture in its line and never breaks, so a text or an option holding one
// wider than its place comes out wider than its line, and what passes the edge is cut off.
bool narrowEnough(const Layout& l) {
    // Half a pixel of slack keeps a rounding difference from rejecting a line that does fit.
    constexpr double rounding = 0.5;
    if (l.text->size().width() > l.textArea.width() + rounding) {
        return false;
    }
    return std::all_of(l.options.begin(), l.options.end(), [](const auto& option) {
        return option->size().width() <= option->textWidth() + rounding;
    });
}

// Measures everything at one text size without painting. The order matters: a figure beside the
// text narrows the text first, while one below gets what the text and options leave over.
Layout layOut(const QuestionDraft& q, const QImage& figure, int pixels) {
    Layout l;
    l.pixels = pixels;
    const QRectF area(kMargin, kMargin, kPictureWidth - 2 * kMargin, kPictureHeight - 2 * kMargin);
    l.textArea = area;
    const bool beside = !figure.isNull() && q.placement == FigurePlacement::Beside;
    const bool below = !figure.isNull() && q.placement == FigurePlacement::Below;
    if (beside) {
        // The smallest limit wins. In an area 600 wide the figure may take 276, so one 552 wide is
        // halved, or shrunk further if its height requires it.
        l.figureScale = std::min({1.0, area.width() * kLargestFigureShare / figure.width(),
                                  area.height() / figure.height()});
        const QSizeF size(figure.width() * l.figureScale, figure.height() * l.figureScale);
        l.figure = QRectF(
            QPointF(area.right() - size.width(), area.top() + (area.height() - size.height()) / 2),
            size);
        // Has to come before the documents get their widths, or the text would run under the
        // figure.
        l.textArea.setRight(l.figure.left() - kGap);
    }
    l.text = documentOf(q.text, pixels);
    l.text->setTextWidth(l.textArea.width());
    for (const QString& option : q.options) {
        l.options.push_back(documentOf(option, pixels));
    }
    // The labels are bold, so they are measured in bold. This one width serves both label styles,
    // and the added part is the space before the option, 7 pixels at a text size of 20.
    l.labelWidth =
        QFontMetricsF(fontOf(pixels, true)).horizontalAdvance(QStringLiteral("Г)")) + pixels * 0.35;
    l.rowGap = pixels * 0.3;
    layOutOptions(l, l.textArea.width());
    const double gap = pixels * 0.8;
    l.height = l.text->size().height() + gap + l.optionsHeight;
    if (below) {
        // The second gap is the one between the figure and the options.
        const double room = l.textArea.height() - l.height - gap;
        l.figureScale =
            std::min({1.0, room / figure.height(), l.textArea.width() / figure.width()});
        // No height is left for the figure. The layout goes back with fits still false and an
        // empty figure, which draw then leaves out.
        if (l.figureScale <= 0) {
            return l;
        }
        const QSizeF size(figure.width() * l.figureScale, figure.height() * l.figureScale);
        l.figure = QRectF(QPointF(l.textArea.left(), 0), size);  // top set when drawing
        // Only a figure below adds to the height; one beside the text was already limited to the
        // height of the area.
        l.height += size.height() + gap;
    }
    l.fits = l.height <= l.textArea.height() && narrowEnough(l);
    return l;
}

// The largest size at which everything fits and a figure below keeps half its size; failing
// that, the largest at which everything fits; failing that, the smallest size.
Layout chooseLayout(const QuestionDraft& q, const QImage& figure) {
    Layout fallback;
    // Suppose the text fits at 20 pixels with the figure at 0.4, and at 18 with the figure at
    // 0.55: 18 is chosen. Without a figure the scale is 1.0, so the first size that fits is
    // returned.
    for (int pixels = kLargestTextPixels; pixels >= kSmallestTextPixels; --pixels) {
        Layout l = layOut(q, figure, pixels);
        if (l.fits && l.figureScale >= 0.5) {
            return l;
        }
        // Sizes go down, so the first one kept is the largest that fits, and later ones must not
        // replace it.
        if (l.fits && !fallback.fits) {
            fallback = std::move(l);
        }
    }
    // When no size fitted, the smallest is laid out again; its fits is false, which renderTyped
    // reports as cut.
    return fallback.fits ? std::move(fallback) : layOut(q, figure, kSmallestTextPixels);
}

// The steps down the page have to add up to the height measured in layOut, with the same gaps, or
// a layout that passed the test could still run over the edge.
void draw(QPainter& p, const QuestionDraft& q, LabelStyle labels, Layout& l, const QImage& figure) {
    const double gap = l.pixels * 0.8;
    // Spare height is split 45 to 55, so the block sits a little above the middle: 100 spare
    // pixels put 45 above it. When the content is too tall it starts at the top and loses its end.
    double y = l.textArea.top() + std::max(0.0, (l.textArea.height() - l.height) * 0.45);
    drawDocument(p, *l.text, QPointF(l.textArea.left(), y), kInk);
    y += l.text->size().height() + gap;
    if (!l.figure.isEmpty()) {
        if (q.placement == FigurePlacement::Below) {
            // The top is known only now, after the text. Setting it changes the Layout, which is
            // why it is not passed as const.
            l.figure.moveTop(y);
            y += l.figure.height() + gap;
        }
        p.drawImage(l.figure, figure);
    }
    const QFont labelFont = fontOf(l.pixels, true);
    for (int row = 0; row < 4 / l.columns; ++row) {
        for (int column = 0; column < l.columns; ++column) {
            const int k = row * l.columns + column;
            const double left = l.textArea.left() + column * (l.columnWidth + kColumnGap);
            p.setFont(labelFont);
            p.setPen(kLabelInk);
            p.drawText(QRectF(left, y, l.labelWidth, l.pixels * 2), Qt::AlignLeft | Qt::AlignTop,
                       optionLabel(labels, k) + u')');
            drawDocument(p, *l.options[k], QPointF(left + l.labelWidth, y), kInk);
        }
        y += optionRowHeight(l, row) + l.rowGap;
    }
}

// Rounds down, so a scale of 0.498 reads as 49 and not as 50 in a message that says more than
// twice.
QString percent(double scale) {
    return QString::number(static_cast<int>(std::floor(scale * 100)));
}

void renderTyped(const QuestionDraft& q, LabelStyle labels, Rendering& r) {
    QImage figure;
    if (!q.figureFile.isEmpty()) {
        try {
            figure = decodeImage(q.figureBytes, q.figureFile);
        } catch (const quiz::QuizError& error) {
            // This is a warning and not an error, because the question is still drawn; the null
            // figure makes layOut work as if there were none.
            r.warnings << testolet::qtText(error.what()) +
                              QStringLiteral(" Вопрос нарисован без рисунка.");
        }
    }
    Layout l = chooseLayout(q, figure);
    r.textPixels = l.pixels;
    // A figure that got no room has a scale of zero or less, so the scale is reported only when
    // the figure is drawn.
    r.scale = l.figure.isEmpty() ? 1.0 : l.figureScale;
    r.image = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    r.image.fill(kPictureBackground);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // anything else uses it.
        QPainter p(&r.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(p, q, labels, l, figure);
    }
    r.cut = !l.fits;
    // At most one of these two warnings is given: a cut text is already at the smallest size, so
    // saying that it was reduced would add nothing. The one about the figure can come on top of
    // either.
    if (!l.fits) {
        r.warnings << QStringLiteral(
                          "Текст и варианты не помещаются даже при %1 px: часть "
                          "обрезана. Сократите текст или уменьшите рисунок.")
                          .arg(kSmallestTextPixels);
    } else if (l.pixels < kLegibleTextPixels) {
        r.warnings << QStringLiteral(
                          "Текст уменьшен до %1 px — мельче %2 px он читается плохо. "
                          "Сократите текст или уменьшите рисунок.")
                          .arg(l.pixels)
                          .arg(kLegibleTextPixels);
    }
    if (!l.figure.isEmpty() && l.figureScale < 0.5) {
        r.warnings << QStringLiteral(
                          "Рисунок уменьшен до %1 % — больше чем вдвое; мелкие "
                          "подписи на нём могут не читаться.")
                          .arg(percent(l.figureScale));
    }
}

void renderPicture(const QuestionDraft& q, Rendering& r) {
    QImage image;
    try {
        image = decodeImage(q.imageBytes, q.imageFile);
    } catch (const quiz::QuizError& error) {
        // The image stays null, and pictureFileBytes puts this error into the exception it throws.
        r.error = testolet::qtText(error.what());
        return;
    }
    // Neither cropped nor scaled, since pictureFileBytes writes the file's own bytes for such a
    // question. Too large a picture is therefore only warned about.
    if (q.asIs) {
        r.image = image;
        if (image.width() > kPictureWidth || image.height() > kPictureHeight) {
            r.warnings << QStringLiteral(
                              "Картинка %1 × %2 больше поля картинки тренажёра "
                              "(%3 × %4) и закроет его кнопки: обрежьте её мышью, и "
                              "редактор уменьшит её.")
                              .arg(image.width())
                              .arg(image.height())
                              .arg(kPictureWidth)
                              .arg(kPictureHeight);
        }
        return;
    }
    // A null crop means the whole image. A crop reaching past the edge is trimmed to it, and one
    // wholly outside comes out empty.
    const QRect crop = q.crop.isNull() ? image.rect() : q.crop.intersected(image.rect());
    if (crop.isEmpty()) {
        r.error = QStringLiteral("Выделенная часть картинки пуста: выделите её мышью заново.");
        return;
    }
    const QImage part = image.copy(crop).convertToFormat(QImage::Format_ARGB32);
    // One scale for both sides keeps the proportions. In a field of 649 × 257 a part of 1298 × 400
    // allows 0.5 and about 0.64; 0.5 is taken and the result is 649 × 200.
    r.scale = std::min(
        {1.0, double(kPictureWidth) / part.width(), double(kPictureHeight) / part.height()});
    if (r.scale < 1.0) {
        // A very thin strip could round to zero on one side, which would leave no image, so each
        // side keeps at least one pixel.
        const QSize size(std::max(1, int(std::lround(part.width() * r.scale))),
                         std::max(1, int(std::lround(part.height() * r.scale))));
        // The size already has the right proportions up to rounding. Keeping the ratio here could
        // change it by a pixel and so differ from pictureSize.
        r.image = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        r.image = part;
    }
    if (r.scale < 0.5) {
        r.warnings << QStringLiteral(
                          "Картинка уменьшена до %1 % — больше чем вдвое; мелкий "
                          "текст на ней может не читаться. Выделите меньшую часть.")
                          .arg(percent(r.scale));
    }
}

}  // namespace

Rendering renderQuestion(const QuestionDraft& question, LabelStyle labels) {
    Rendering r;
    if (question.kind == QuestionKind::Typed) {
        renderTyped(question, labels, r);
    } else {
        renderPicture(question, r);
    }
    return r;
}

// Gives no size when the image cannot be read, has too many pixels or has nothing inside its crop.
// A typed question always fills the whole picture field.
std::optional<QSize> pictureSize(const QuestionDraft& q) {
    if (q.kind == QuestionKind::Typed) {
        return QSize(kPictureWidth, kPictureHeight);
    }
    QBuffer buffer;
    buffer.setData(q.imageBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader is asked for the size without decoding the picture, so damage in the pixel data
    // may go unnoticed here and show up only in renderQuestion.
    QSize size = reader.canRead() ? reader.size() : QSize();
    // The product is taken in 64 bits: 50000 × 50000 is 2500000000, more than a 32-bit int holds.
    if (!size.isValid() || qint64(size.width()) * size.height() > kLargestImagePixels) {
        return std::nullopt;
    }
    if (q.asIs) {
        return size;
    }
    const QRect crop =
        q.crop.isNull() ? QRect(QPoint(), size) : q.crop.intersected(QRect(QPoint(), size));
    if (crop.isEmpty()) {
        return std::nullopt;
    }
    // The same scale and rounding as in renderPicture; a change to one has to be made in the
    // other, or the size given here would not match the picture drawn.
    const double scale = std::min(
        {1.0, double(kPictureWidth) / crop.width(), double(kPictureHeight) / crop.height()});
    return scale < 1.0 ? QSize(std::max(1, int(std::lround(crop.width() * scale))),
                               std::max(1, int(std::lround(crop.height() * scale))))
                       : crop.size();
}

QByteArray pictureFileBytes(const QuestionDraft& q, const Rendering& rendering) {
    if (q.kind == QuestionKind::Picture && q.asIs) {
        // The bytes go out as they came in, without being encoded again, and the rendering is not
        // looked at.
        return q.imageBytes;
    }
    // A null image means that rendering failed; throwing here keeps an empty picture from being
    // written in its place.
    if (rendering.image.isNull()) {
        throw quiz::QuizError(
            quiz::ErrorKind::BadImage,
            testolet::utf8Text(
                QStringLiteral("Картинка «%1» не нарисована: %2").arg(q.picture, rendering.error)));
    }
    return imageBytesFor(rendering.image, q.picture);
}

}  // namespace testolet::editor
