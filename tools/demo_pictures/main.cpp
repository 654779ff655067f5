// make-demo-pictures: draws the demo question set.
//
//   make-demo-pictures QUESTIONS.json OUTPUT_FOLDER
//
// Reads the readable description of the questions (title, and per question the picture file
// name, the text, four options, the right answer, the working and an optional figure), draws
// each question into one PNG picture of at most 649 x 257 pixels, the size of the trainer's
// picture area, and writes the question file "Коды.txt" (Windows-1251, CR LF) that names the
// pictures with their right answers.

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing.h"
#include "figures.h"
#include "quiz/question_file.h"
#include "quiz/text_codec.h"

namespace demo {
namespace {

constexpr int kWidth = 649;  // the trainer's picture area, 9735 x 3855 twips at 15 twips a pixel
constexpr int kHeight = 257;
constexpr double kMargin = 10.0;
constexpr double kFigureGap = 12.0;
constexpr double kColumnGap = 14.0;
constexpr int kLargestText = 19;
constexpr int kSmallestText = 13;

struct Question {
    QString picture;
    QString text;
    QStringList options;
    int right = 0;
    QJsonObject figure;
};

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Keeps a number with its unit and an equation with its sides on one line: "3 Ом", "g = 10 м/с²".
QString typeset(const QString& text) {
    static const QRegularExpression numberThenWord(QStringLiteral("(\\d) (?=[^\\s\\d])"));
    static const QRegularExpression aroundEquals(QStringLiteral(" = "));
    QString result = text.simplified();
    result.replace(numberThenWord, QStringLiteral("\\1\u00a0"));
    result.replace(aroundEquals, QStringLiteral("\u00a0=\u00a0"));
    result.replace(QStringLiteral("см. "), QStringLiteral("см.\u00a0"));
    return result;
}

Question readQuestion(const QJsonObject& o, int number) {
    const QString where = QStringLiteral("question %1: ").arg(number);
    Question q;
    q.picture = o.value(QLatin1String("picture")).toString();
    q.text = typeset(o.value(QLatin1String("text")).toString());
    for (const QJsonValue& v : o.value(QLatin1String("options")).toArray()) {
        q.options << typeset(v.toString());
    }
    q.right = o.value(QLatin1String("right")).toInt(0);
    q.figure = o.value(QLatin1String("figure")).toObject();

    // Plain ASCII names need no quoting in the question file and survive any file system.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+\\.png$"));
    if (!safeName.match(q.picture).hasMatch()) {
        fail(where + QStringLiteral("the picture name \"%1\" must be letters, digits, _ or - "
                                    "followed by .png")
                         .arg(q.picture));
    }
    if (q.text.isEmpty()) {
        fail(where + QStringLiteral("the text is empty"));
    }
    if (q.options.size() != 4 || q.options.contains(QString())) {
        fail(where + QStringLiteral("there must be four options, none empty"));
    }
    if (q.right < 1 || q.right > 4) {
        fail(where + QStringLiteral("the right answer must be 1 to 4"));
    }
    if (o.value(QLatin1String("solution")).toString().trimmed().isEmpty()) {
        fail(where + QStringLiteral("the working (\"solution\") is missing"));
    }
    return q;
}

double wrappedHeight(const QFont& font, double width, const QString& text) {
    const QFontMetricsF m(font);
    return m.boundingRect(QRectF(0, 0, width, 1e5), Qt::TextWordWrap, text).height();
}

QString optionNumber(int k) {
    return QStringLiteral("%1)").arg(k);
}

// Where the question text and the options go at one text size.
struct Plan {
    int pixelSize = 0;
    int columns = 1;
    double textHeight = 0.0;
    double gap = 0.0;
    double numberWidth = 0.0;
    std::vector<double> optionHeights;  // per option; one line each when columns > 1
    double optionsHeight = 0.0;

    double height() const { return textHeight + gap + optionsHeight; }
};

Plan plan(const Question& q, double width, int pixelSize) {
    Plan result;
    result.pixelSize = pixelSize;
    const QFont textFont = sansFont(pixelSize);
    const QFont numberFont = sansFont(pixelSize, true);
    const QFontMetricsF tm(textFont);
    const QFontMetricsF nm(numberFont);
    result.textHeight = wrappedHeight(textFont, width, q.text);
    result.gap = pixelSize * 0.8;
    result.numberWidth = nm.horizontalAdvance(QStringLiteral("4)")) + pixelSize * 0.35;
    const double rowGap = pixelSize * 0.3;

    for (const int columns : {4, 2}) {
        const double columnWidth = (width - (columns - 1) * kColumnGap) / columns;
        bool fits = true;
        for (const QString& option : q.options) {
            fits = fits && result.numberWidth + tm.horizontalAdvance(option) <= columnWidth;
        }
        if (fits) {
            result.columns = columns;
            const int rows = 4 / columns;
            result.optionsHeight = rows * tm.lineSpacing() + (rows - 1) * rowGap;
            return result;
        }
    }
    result.columns = 1;
    for (const QString& option : q.options) {
        const double h = wrappedHeight(textFont, width - result.numberWidth, option);
        result.optionHeights.push_back(h);
        result.optionsHeight += h;
    }
    result.optionsHeight += 3 * rowGap;
    return result;
}

void drawQuestion(QPainter& p, const Question& q) {
    p.fillRect(QRectF(0, 0, kWidth, kHeight), kPaper);
    QRectF textArea(kMargin, kMargin, kWidth - 2 * kMargin, kHeight - 2 * kMargin);
    if (!q.figure.isEmpty()) {
        const double width = figureWidth(q.figure);
        const QRectF figureBox(kWidth - kMargin - width, kMargin, width, kHeight - 2 * kMargin);
        textArea.setRight(figureBox.left() - kFigureGap);
        drawFigure(p, q.figure, figureBox);
    }

    Plan chosen;
    for (int size = kLargestText; size >= kSmallestText; --size) {
        chosen = plan(q, textArea.width(), size);
        if (chosen.height() <= textArea.height()) {
            break;
        }
    }
    if (chosen.height() > textArea.height()) {
        fail(QStringLiteral("%1: the text and the options do not fit even at %2 px")
                 .arg(q.picture)
                 .arg(kSmallestText));
    }

    const QFont textFont = sansFont(chosen.pixelSize);
    const QFont numberFont = sansFont(chosen.pixelSize, true);
    const QFontMetricsF tm(textFont);
    const double rowGap = chosen.pixelSize * 0.3;
    double y = textArea.top() + (textArea.height() - chosen.height()) * 0.45;

    p.setPen(kInk);
    p.setFont(textFont);
    p.drawText(QRectF(textArea.left(), y, textArea.width(), chosen.textHeight + 2),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, q.text);
    y += chosen.textHeight + chosen.gap;

    const double columnWidth =
        (textArea.width() - (chosen.columns - 1) * kColumnGap) / chosen.columns;
    for (int k = 0; k < 4; ++k) {
        const int column = k % chosen.columns;
        const int row = k / chosen.columns;
        double top = y;
        double height = tm.lineSpacing();
        if (chosen.columns == 1) {
            for (int i = 0; i < k; ++i) {
                top += chosen.optionHeights[i] + rowGap;
            }
            height = chosen.optionHeights[k];
        } else {
            top += row * (tm.lineSpacing() + rowGap);
        }
        const double left = textArea.left() + column * (columnWidth + kColumnGap);
        p.setFont(numberFont);
        p.setPen(kNumber);
        p.drawText(QRectF(left, top, chosen.numberWidth, tm.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignTop, optionNumber(k + 1));
        p.setFont(textFont);
        p.setPen(kInk);
        p.drawText(
            QRectF(left + chosen.numberWidth, top, columnWidth - chosen.numberWidth, height + 2),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, q.options[k]);
    }
}

void writePicture(const Question& q, const QDir& out) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dots per inch: one picture pixel is one screen pixel
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawQuestion(p, q);
    }
    const QString path = out.filePath(q.picture);
    if (!image.save(path, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(path));
    }
}

// The question file in the syntax the trainer reads: the title, quoted so that commas in it
// stay part of it, then one line per question: picture file name, comma, right answer.
void writeQuestionFile(const QString& title, const std::vector<Question>& questions,
                       const QDir& out) {
    if (title.isEmpty() || title.contains(QLatin1Char('"'))) {
        fail(QStringLiteral("the title must be non-empty and hold no double quote"));
    }
    std::string text = "\"" + title.toStdString() + "\"\r\n";
    for (const Question& q : questions) {
        text += q.picture.toStdString() + "," + std::to_string(q.right) + "\r\n";
    }
    const quiz::Windows1251Result encoded = quiz::encodeWindows1251(text);
    if (!encoded.ok()) {
        fail(QStringLiteral("the title holds a character that Windows-1251 lacks"));
    }
    QFile file(out.filePath(QString::fromStdString(quiz::kQuestionFileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(encoded.bytes.data(), static_cast<qint64>(encoded.bytes.size())) !=
            static_cast<qint64>(encoded.bytes.size())) {
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    }
}

int run(const QString& descriptionPath, const QString& outputPath) {
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1").arg(descriptionPath));
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull()) {
        fail(QStringLiteral("%1: %2 at offset %3")
                 .arg(descriptionPath, error.errorString())
                 .arg(error.offset));
    }
    const QJsonObject root = doc.object();
    const QJsonArray list = root.value(QLatin1String("questions")).toArray();
    if (list.isEmpty() || list.size() > quiz::kMaxQuestions) {
        fail(QStringLiteral("there must be 1 to %1 questions").arg(quiz::kMaxQuestions));
    }
    std::vector<Question> questions;
    QSet<QString> names;
    for (qsizetype i = 0; i < list.size(); ++i) {
        questions.push_back(readQuestion(list[i].toObject(), static_cast<int>(i + 1)));
        if (names.contains(questions.back().picture.toLower())) {
            fail(QStringLiteral("the picture name %1 is used twice").arg(questions.back().picture));
        }
        names.insert(questions.back().picture.toLower());
    }

    const QString family = QFontInfo(sansFont(15)).family();
    if (family != kFontFamily) {
        std::fprintf(stderr, "make-demo-pictures: font \"%s\" missing, drawing with \"%s\"\n",
                     qPrintable(kFontFamily), qPrintable(family));
    }

    QDir out(outputPath);
    if (!out.exists() && !QDir().mkpath(outputPath)) {
        fail(QStringLiteral("cannot create %1").arg(outputPath));
    }
    for (const Question& q : questions) {
        writePicture(q, out);
    }
    writeQuestionFile(root.value(QLatin1String("title")).toString(), questions, out);
    std::printf("%zu pictures and %s written to %s\n", questions.size(),
                quiz::kQuestionFileName.c_str(), qPrintable(QDir::cleanPath(out.absolutePath())));
    return 0;
}

}  // namespace
}  // namespace demo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-demo-pictures QUESTIONS.json OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        return demo::run(args[1], args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-demo-pictures: %s\n", e.what());
        return 1;
    }
}
