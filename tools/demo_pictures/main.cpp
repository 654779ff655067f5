// make-demo-source: turns the description of the demo set into a set of the set editor.
//
//   make-demo-source QUESTIONS.json SET_FOLDER
//
// Reads the readable description of the questions (title, and per question the picture file
// name, the text, four options, the right answer, the working and an optional figure), draws
// each figure (graph, circuit, forces, field, lens) into an image file of its own,
// «исходники/qNN-рисунок.png», and writes the editor's source file «Набор.testolet.json» in which
// each question is a typed question using its figure beside the text. The pictures and
// «Коды.txt» are then made by `testolet-editor --build SET_FOLDER`.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

#include "drawing.h"
#include "editor/source_file.h"
#include "figures.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/question_file.h"

namespace testolet::demo {
namespace {

// Comes to 237 pixels, the height of each figure image whatever its kind; only the width varies.
constexpr int kFigureHeight = 257 - 2 * 10;  // the picture area less the editor's margins
// Added twice to the width, so a figure that asks for 300 pixels gets an image 324 wide.
constexpr int kLabelRoom = 12;  // on either side, for labels that stand out of the drawing

// The text travels as UTF-8 inside the exception until main prints it, which ends the run.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(testolet::utf8Text(what));
}

// QSaveFile puts the bytes in a temporary file and replaces the target only on commit, so a failed
// write leaves an earlier file as it was. A folder that could not be made shows up as a failed
// open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("cannot write %1").arg(path));
    }
}

QByteArray figurePng(const QJsonObject& figure) {
    QImage image(figureWidth(figure) + 2 * kLabelRoom, kFigureHeight, QImage::Format_RGB32);
    // Set before the painter starts, because fonts sized in points scale with the resolution of
    // the image: 96 / 0.0254 m is about 3780 dots per metre.
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    // A new QImage holds uninitialised pixels, so the whole area is painted before any drawing.
    image.fill(kPaper);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The box is inset at the left and right only; vertically the drawing has the full height.
        drawFigure(p, figure, QRectF(kLabelRoom, 0, figureWidth(figure), kFigureHeight));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Checks one question and returns it in the editor's form. A figure is written to disk on the way,
// so all checks on the fields come before that step.
QJsonObject editorQuestion(const QJsonObject& o, int number, const QDir& out) {
    const QString where = QStringLiteral("question %1: ").arg(number);
    const QString picture = o.value(QLatin1String("picture")).toString();
    // Allows a single dot and no path separator, as the name also becomes part of the figure's
    // file name.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+\\.png$"));
    if (!safeName.match(picture).hasMatch()) {
        fail(where + QStringLiteral("the picture name \"%1\" must be letters, digits, _ or - "
                                    "followed by .png")
                         .arg(picture));
    }
    const QJsonArray options = o.value(QLatin1String("options")).toArray();
    // A missing, textual or fractional value gives 0, which the range check below rejects.
    const int right = o.value(QLatin1String("right")).toInt(0);
    if (o.value(QLatin1String("text")).toString().trimmed().isEmpty() || options.size() != 4 ||
        right < 1 || right > 4) {
        fail(where + QStringLiteral("a text, four options and a right answer 1 to 4 are needed"));
    }
    // The working must be present in the description but is not copied into the editor's question.
    if (o.value(QLatin1String("solution")).toString().trimmed().isEmpty()) {
        fail(where + QStringLiteral("the working (\"solution\") is missing"));
    }
    QJsonObject q{{QStringLiteral("kind"), QStringLiteral("typed")},
                  {QStringLiteral("picture"), picture},
                  {QStringLiteral("right"), right},
                  {QStringLiteral("text"), o.value(QLatin1String("text")).toString()},
                  {QStringLiteral("options"), options}};
    // A missing figure, or one that is not an object, reads as an empty object and the question
    // stays without a picture beside it.
    const QJsonObject figure = o.value(QLatin1String("figure")).toObject();
    if (!figure.isEmpty()) {
        // The path is relative to the set folder, and the same string is stored in the question:
        // q01.png gives q01-рисунок.png in the image folder.
        const QString file = testolet::editor::kSourceImageFolder + u'/' +
                             QFileInfo(picture).completeBaseName() + QStringLiteral("-рисунок.png");
        writeFile(out.filePath(file), figurePng(figure));
        q[QStringLiteral("figure")] =
            QJsonObject{{QStringLiteral("file"), file},
                        {QStringLiteral("placement"), QStringLiteral("beside")}};
    }
    return q;
}

// Works through the questions in order and writes the source file last, so a bad question stops
// the run with the earlier source file untouched, though figures may already have been written.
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
    // Also catches a root that is not an object and a "questions" value that is missing or not an
    // array, since these read as empty.
    if (list.isEmpty() || list.size() > quiz::kMaxQuestions) {
        fail(QStringLiteral("there must be 1 to %1 questions").arg(quiz::kMaxQuestions));
    }
    // QFontInfo tells which font is really used, not the one requested. A substitute only brings a
    // warning, as the figures can still be drawn.
    const QString family = QFontInfo(sansFont(15)).family();
    if (family != kFontFamily) {
        std::fprintf(stderr, "make-demo-source: font \"%s\" missing, drawing with \"%s\"\n",
                     qPrintable(kFontFamily), qPrintable(family));
    }
    const QDir out(outputPath);
    QJsonArray questions;
    // Holds names in lower case, so Q01.png and q01.png count as the same name, as they would on a
    // file system that ignores case.
    QSet<QString> names;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Numbers in messages start at 1. An entry that is not an object becomes an empty one and
        // fails the picture name check.
        const QJsonObject q = editorQuestion(list[i].toObject(), static_cast<int>(i + 1), out);
        const QString name = q.value(QLatin1String("picture")).toString().toLower();
        if (names.contains(name)) {
            fail(QStringLiteral("the picture name %1 is used twice").arg(name));
        }
        names.insert(name);
        questions.append(q);
    }
    const QJsonObject source{{QStringLiteral("format"), 1},
                             {QStringLiteral("title"), root.value(QLatin1String("title"))},
                             {QStringLiteral("labels"), QStringLiteral("АБВГ")},
                             {QStringLiteral("questions"), questions}};
    writeFile(out.filePath(testolet::editor::kSourceFileName), QJsonDocument(source).toJson());
    std::printf(
        "%lld questions written to %s\n", static_cast<long long>(list.size()),
        qPrintable(QDir::cleanPath(out.absoluteFilePath(testolet::editor::kSourceFileName))));
    return 0;
}

}  // namespace
}  // namespace testolet::demo

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when constructed.
    // Offscreen needs no display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Qt has removed the options it handles itself by now, so three entries mean the program name
    // and the two paths.
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-demo-source QUESTIONS.json SET_FOLDER\n");
        return 2;
    }
    // Exit codes: 0 for success, 1 for a failure reported here, 2 for wrong usage.
    try {
        return testolet::demo::run(args[1], args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-demo-source: %s\n", e.what());
        return 1;
    }
}
