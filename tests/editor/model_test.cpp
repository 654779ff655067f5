// The editor without its window: the markup of typed texts, the rendering and its warnings,
// the source file, importing a hand-made set and saving.
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "editor/markup.h"
#include "editor/renderer.h"
#include "editor/rich_line_edit.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "editor_fixtures.h"
#include "quiz/questions/question_file.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

namespace {

// Builds a complete typed question, so a test changes just the field it is about. The right answer
// counts from 1, while the option labels count from 0. The picture name differs from the one
// picture() gives, which lets one draft hold a question from either helper without two claiming
// the same file.
QuestionDraft typed(const QString& text, std::array<QString, 4> options = {"1", "2", "3", "4"}) {
    QuestionDraft q;
    q.picture = QStringLiteral("q01.png");
    q.text = text;
    q.options = options;
    q.right = 1;
    return q;
}

// The image goes in as encoded PNG bytes because a draft holds the contents of a file, not pixels.
// A null crop stands for the whole image: a 300 × 100 image passed without one renders at 300 ×
// 100. The description stays empty, so saving such a question makes no text file next to it.
QuestionDraft picture(const QImage& image, QRect crop = {}) {
    QuestionDraft q;
    q.kind = QuestionKind::Picture;
    q.picture = QStringLiteral("q02.png");
    q.imageFile = QStringLiteral("исходники/q02.png");
    q.imageBytes = encoded(image, "PNG");
    q.crop = crop;
    q.right = 2;
    return q;
}

// Runs the action and gives the text of the QuizError it throws, or an empty string when it throws
// nothing. Callers look for words in the result, so an action that wrongly succeeds fails their
// check too. An exception of another type is not caught here.
QString message(const std::function<void()>& act) {
    try {
        act();
    } catch (const quiz::QuizError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named with _data fills the table for the
// slot of the same name without it, which then runs once per row. The class has no fields, and
// tests that touch the disk make their own temporary folder, so none relies on what another left
// behind.
class ModelTest : public QObject {
    Q_OBJECT
  private slots:
    void markupRendersTo_data();
    void markupRendersTo();
    void theTextFieldGivesWhatItShows();
    void shortTextIsSetLargeWithoutWarning();
    void shrinkWarnings_data();
    void shrinkWarnings();
    void pictureIsCroppedAndScaledDownNeverUp();
    void optionLabelsFollowTheSetChoice();
    void sourceFileRoundTrip();
    void badSourceNamesFileAndPlace_data();
    void badSourceNamesFileAndPlace();
    void aFolderThatIsNotThereIsNamed();
    void badImages_data();
    void badImages();
    void importsAHandMadeSetAndResavesItsPicturesByteForByte();
    void savesPicturesDescriptionsAndQuestionFile();
    void aSetThatCannotBeWrittenWritesNothing();
};

// A row gives markup and its two outputs: HTML for display and plain text for a description. Plain
// text uses Unicode index characters where the row expects them, as in v₀, and otherwise sets the
// index apart with a space or puts a power into words.
void ModelTest::markupRendersTo_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::newRow("subscript digit") << "v_0 = 5 м/с"
                                     << "v<sub>0</sub> = 5 м/с"
                                     << "v₀ = 5 м/с";
    QTest::newRow("superscript power") << "10^5 Па"
                                       << "10<sup>5</sup> Па"
                                       << "10⁵ Па";
    QTest::newRow("square") << "x^2"
                            << "x<sup>2</sup>"
                            << "x²";
    // Without braces an index takes one character, so a power of more than one needs them: ^{-19}
    // raises the minus and both digits, and plain text has a raised form for all three.
    QTest::newRow("braced negative power") << "1,6·10^{-19} Кл"
                                           << "1,6·10<sup>-19</sup> Кл"
                                           << "1,6·10⁻¹⁹ Кл";
    QTest::newRow("braced word subscript") << "v_{max}"
                                           << "v<sub>max</sub>"
                                           << "v max";
    // Spaces around a word index are added just where they are missing. After "max" the text
    // already goes on with a space, so there is one and not two; after "общ" the letter R follows
    // at once, so a space is put in to keep "общR" from reading as one word.
    QTest::newRow("word index amid text") << "h_{max} = 5 м, R_{общ}R"
                                          << "h<sub>max</sub> = 5 м, R<sub>общ</sub>R"
                                          << "h max = 5 м, R общ R";
    QTest::newRow("letter power") << "e^{iωt}"
                                  << "e<sup>iωt</sup>"
                                  << "e в степени iωt";
    QTest::newRow("symbols stay as they are") << "Δt ≈ 2 с, λ → ∞, 30°"
                                              << "Δt ≈ 2 с, λ → ∞, 30°"
                                              << "Δt ≈ 2 с, λ → ∞, 30°";
    // These characters take two UTF-16 units in a QString. An unbraced index has to take both;
    // taking one unit would cut the character in half and leave broken text on either side of the
    // tag.
    QTest::newRow("a letter past U+FFFF raised whole") << "v_𝛼 = 2, 😀^😀"
                                                       << "v<sub>𝛼</sub> = 2, 😀<sup>😀</sup>"
                                                       << "v 𝛼 = 2, 😀 в степени 😀";
    // The C++ literal \\_ is the markup \_, which stands for a plain underscore. Without the
    // backslash the 1 would become a subscript.
    QTest::newRow("escaped underscore") << "файл\\_1"
                                        << "файл_1"
                                        << "файл_1";
    // Escaping belongs to the HTML output alone: plain text keeps < and & as typed, since nothing
    // parses it as markup.
    QTest::newRow("html is escaped") << "a<b & c"
                                     << "a&lt;b &amp; c"
                                     << "a<b & c";
    QTest::newRow("line break") << "раз\nдва"
                                << "раз<br>два"
                                << "раз\nдва";
    // Unfinished markup is not an error. A caret with nothing after it stays as a character, and
    // in the next row a brace never closed runs to the end of the text.
    QTest::newRow("lone caret at the end") << "x^"
                                           << "x^"
                                           << "x^";
    QTest::newRow("unclosed brace takes the rest") << "E_{k"
                                                   << "E<sub>k</sub>"
                                                   << "E k";
}

// The round trip at the end compares runs and not strings, because different markup can mean the
// same: "E_{k" without its closing brace gives the same runs as a properly closed index, so the
// stored spelling may differ from the typed one.
void ModelTest::markupRendersTo() {
    QFETCH(QString, markup);
    QFETCH(QString, html);
    QFETCH(QString, plain);
    const QList<Run> runs = parseMarkup(markup);
    QCOMPARE(toHtml(runs), html);
    QCOMPARE(toPlainText(runs), plain);
    QCOMPARE(parseMarkup(toMarkup(runs)), runs);  // what is stored reads back the same
}

// Checks the field both ways: markup set from code comes back unchanged, and typing with the
// script buttons gives the markup of what is seen. The first text ends in a subscript, so the
// plain "v" expected after clear() also shows that the script does not carry over into an emptied
// field.
void ModelTest::theTextFieldGivesWhatItShows() {
    RichLineEdit field(2);
    field.setMarkup(QStringLiteral("p = 10^5 Па, v_0"));
    QCOMPARE(field.markup(), QStringLiteral("p = 10^5 Па, v_0"));
    field.clear();
    field.show();
    QTest::keyClicks(&field, QStringLiteral("v"));
    field.toggleScript(Script::Sub);
    QTest::keyClicks(&field, QStringLiteral("max"));
    field.toggleScript(Script::Sub);
    QTest::keyClicks(&field, QStringLiteral(" = c"));
    field.toggleScript(Script::Super);
    QTest::keyClicks(&field, QStringLiteral("2"));
    // An inserted symbol takes the script in force at the cursor. Superscript is still on after
    // the 2, so both end up in one braced group, ^{2Δ}.
    field.insertSymbol(QStringLiteral("Δ"));
    QCOMPARE(field.markup(), QStringLiteral("v_{max} = c^{2Δ}"));
}

void ModelTest::shortTextIsSetLargeWithoutWarning() {
    const Rendering r = renderQuestion(
        typed(QStringLiteral("Чему равно ускорение свободного падения?")), LabelStyle::Letters);
    QCOMPARE(r.image.size(), QSize(649, 257));
    // A pixel near the corner lies in the margin, outside the text, so it must have the plain
    // background colour.
    QCOMPARE(r.image.pixelColor(2, 2), kPictureBackground);
    QCOMPARE(r.textPixels, kLargestTextPixels);
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(' ')));
}

// The rows come in pairs around a limit, one that must warn and one close to it that must not, so
// a warning that comes too easily fails as well as one that never comes.
void ModelTest::shrinkWarnings_data() {
    QTest::addColumn<QuestionDraft>("question");
    QTest::addColumn<QString>("warning");  // empty: none expected
    // The sentence has 44 characters with its closing space, so 30 copies make 1320, which fit
    // only in small type. Four times that, 5280, does not fit at the smallest size either.
    const QString longText =
        QStringLiteral("Длинное условие задачи про тело на пружине. ").repeated(30);
    QTest::newRow("long text shrinks below 14 px") << typed(longText) << "мельче 14 px";
    QTest::newRow("text that cannot fit")
        << typed(longText.repeated(4)) << "не помещаются даже при 8 px";
    QuestionDraft bigFigure = typed(QStringLiteral("Найдите сопротивление цепи."));
    bigFigure.figureFile = QStringLiteral("исходники/q01-рисунок.png");
    bigFigure.figureBytes = encoded(testImage(1200, 900), "PNG");
    QTest::newRow("figure shrunk by more than half") << bigFigure << "Рисунок уменьшен до";
    // A copy of the question above with nothing but the image bytes changed, so the size of the
    // figure alone decides whether there is a warning.
    QuestionDraft smallFigure = bigFigure;
    smallFigure.figureBytes = encoded(testImage(200, 150), "PNG");
    QTest::newRow("small figure keeps its size") << smallFigure << "";
    // The window is 649 × 257, so the width decides here: 649 / 1600 = 0.4056. The warning gives
    // this as 40 %, not rounded up to 41 %. In the next row 649 / 900 = 0.72 keeps more than half
    // and passes without a word.
    QTest::newRow("screenshot shrunk by more than half")
        << picture(testImage(1600, 400)) << "Картинка уменьшена до 40 %";
    QTest::newRow("screenshot shrunk less than half") << picture(testImage(900, 300)) << "";
    // The size after cropping is what counts: 600 × 200 fits the window as it is, though the whole
    // 1600 × 800 image would have to shrink to about a third.
    QTest::newRow("crop of a large screenshot needs no shrinking")
        << picture(testImage(1600, 800), QRect(100, 100, 600, 200)) << "";
}

void ModelTest::shrinkWarnings() {
    QFETCH(QuestionDraft, question);
    QFETCH(QString, warning);
    const Rendering r = renderQuestion(question, LabelStyle::Letters);
    // An image is expected in all rows, also where the text does not fit: these are warnings about
    // a finished rendering, while a failure leaves the image null.
    QVERIFY(!r.image.isNull());
    if (warning.isEmpty()) {
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(' ')));
    } else {
        QVERIFY2(r.warnings.join(' ').contains(warning), qPrintable(r.warnings.join(' ')));
    }
}

// The scale is the smaller of 649 / width and 257 / height, and never above 1. So 300 × 100 stays,
// and 1298 × 300 is halved to 649 × 150. The crop of 400 × 800 is bound by its height: 257 / 800 =
// 0.321, and 400 × 0.321 = 128.5, rounded to 129.
void ModelTest::pictureIsCroppedAndScaledDownNeverUp() {
    const Rendering small = renderQuestion(picture(testImage(300, 100)), LabelStyle::Letters);
    QCOMPARE(small.image.size(), QSize(300, 100));
    const Rendering wide = renderQuestion(picture(testImage(1298, 300)), LabelStyle::Letters);
    QCOMPARE(wide.image.size(), QSize(649, 150));
    const Rendering cropped =
        renderQuestion(picture(testImage(1600, 800), QRect(0, 0, 400, 800)), LabelStyle::Letters);
    QCOMPARE(cropped.image.size(), QSize(129, 257));
    // pictureSize() must agree with the size of the image really rendered, rounding included.
    QCOMPARE(pictureSize(picture(testImage(1600, 800), QRect(0, 0, 400, 800))), QSize(129, 257));
    // Smooth filtering: the thin white diagonal becomes grey, not a broken line of white dots.
    bool grey = false;
    for (int x = 0; x < wide.image.width() && !grey; ++x) {
        for (int y = 1; y < wide.image.height(); ++y) {
            const QColor c = wide.image.pixelColor(x, y);
            // The red channel tells a blend from the two pure colours: it is 0x40 in the colour
            // compared here and 0xff in white, so an even mix of them is near 0x9f. Both ends are
            // left out with some room, and one blended pixel is enough.
            grey = grey || (c.red() > 0x50 && c.red() < 0xf0 && c != QColor(0x40, 0x80, 0xc0));
        }
    }
    QVERIFY(grey);
}

// The index of an option counts from 0, so index 2 is labelled "3". The last check makes sure the
// label style reaches the drawn picture: two renderings of one question must differ in their
// pixels.
void ModelTest::optionLabelsFollowTheSetChoice() {
    QCOMPARE(optionLabel(LabelStyle::Letters, 0), QStringLiteral("А"));
    QCOMPARE(optionLabel(LabelStyle::Letters, 3), QStringLiteral("Г"));
    QCOMPARE(optionLabel(LabelStyle::Digits, 2), QStringLiteral("3"));
    const QuestionDraft q = typed(QStringLiteral("Вопрос"));
    QVERIFY(renderQuestion(q, LabelStyle::Letters).image !=
            renderQuestion(q, LabelStyle::Digits).image);
}

void ModelTest::sourceFileRoundTrip() {
    SetDraft set;
    set.title = QStringLiteral("Механика, тест 1");
    set.labels = LabelStyle::Digits;
    QuestionDraft a =
        typed(QStringLiteral("v_0 = 10 м/с, a = 2 м/с^2. Δx?"), {"25 м", "50 м", "10^2 м", "λ"});
    a.figureFile = QStringLiteral("исходники/q01-рисунок.png");
    a.placement = FigurePlacement::Below;
    // Four different numbers in the crop, so that coordinates swapped on writing or reading would
    // show.
    set.questions << a << picture(testImage(10, 10), QRect(1, 2, 3, 4));
    SetDraft read = parseSourceJson(sourceJson(set), kSourceFileName);
    // The JSON holds the names of image files but not their bytes, and comparing drafts takes the
    // bytes into account. They are emptied here so that what remains is exactly what the source
    // file should carry.
    for (QuestionDraft& q : set.questions) {
        q.figureBytes.clear();  // the images are files of their own
        q.imageBytes.clear();
    }
    QCOMPARE(read, set);
    QVERIFY(sourceJson(set).contains("\"v_0 = 10 м/с, a = 2 м/с^2. Δx?\""));  // readable

    // Written by hand: a figure without its file. Saved, it reads back as it was read.
    read = parseSourceJson(R"({"format": 1, "title": "T", "questions": [{"kind": "typed",
        "picture": "q01.png", "right": 1, "text": "", "options": ["", "", "", ""],
        "figure": {"file": "", "placement": "below"}}]})",
                           kSourceFileName);
    QCOMPARE(parseSourceJson(sourceJson(read), kSourceFileName), read);
}

// A row pairs a broken source file with words its error must contain, which say where the fault
// is: line and column for bad syntax, question number and field for bad content. Question numbers
// in messages count from 1.
void ModelTest::badSourceNamesFileAndPlace_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("place");
    QTest::newRow("not JSON") << QByteArray("{\n  \"format\": 1,\n  \"title\" \"x\"\n}")
                              << "строка 3, столбец";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "нет объекта";
    QTest::newRow("no title") << QByteArray(R"({"format": 1, "questions": []})") << "«title»";
    QTest::newRow("no right answer") << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "typed", "picture": "q01.png", "right": 1, "text": "", "options": ["", "", "", ""]},
            {"kind": "typed", "picture": "q02.png", "text": "", "options": ["", "", "", ""]}]})")
                                     << "у вопроса 2 нет поля «right»";
    QTest::newRow("three options") << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "typed", "picture": "q01.png", "right": 1, "text": "", "options": ["", "", ""]}]})")
                                   << "у вопроса 1 в поле «options» должно быть четыре";
    QTest::newRow("unknown kind") << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "audio", "picture": "q01.png", "right": 1}]})")
                                  << "«kind» равно «audio»";
    // A crop whose far edge would overflow, or in parts of a pixel, or off the image.
    for (const char* crop : {"[2147483647, 2147483647, 2147483647, 2147483647]",
                             "[0, 0, 1e300, 10]", "[0.5, 0, 10, 10]", "[-5, 0, 10, 10]",
                             "[0, 0, 10, 0]", "[0, 0, \"10\", 10]", "[0, 0, 10]"}) {
        QTest::newRow(crop) << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "picture", "picture": "q01.png", "right": 1, "image": "a.png", "crop": )") +
                                   crop + "}]}"
                            << "у вопроса 1 поле «crop» должно быть [x, y, ширина, высота]";
    }
    // Cut short: the place and what is wrong, in Russian.
    QTest::newRow("cut short") << QByteArray("{\n  \"format\": 1,\n  \"title\": \"Кинемати")
                               << "текст в кавычках не закрыт — файл, похоже, обрезан (строка 3";
    QTest::newRow("a kind of markup, shortened")
        << QByteArray(R"({"format": 1, "title": "T", "questions": [{"kind": "<img src=)") +
               QByteArray(200, 'x') + R"(>", "picture": "q01.png", "right": 1}]})"
        << "«kind» равно «<img src=xxx";
    // The two control bytes are built with an explicit length, because a literal read as a C
    // string would end at the zero. They also stay apart from the "b" that follows, which would
    // otherwise be read as another digit of the hex escape. The message shows them as visible
    // symbols.
    QTest::newRow("a kind with a zero byte, shown visibly")
        << QByteArray(R"({"format": 1, "title": "T", "questions": [{"kind": "a)") +
               QByteArray("\0\x1b", 2) + R"(b", "picture": "q01.png", "right": 1}]})"
        << "«kind» равно «a␀␛b», а должно быть «typed» или «picture».";
    // Limits: no title, text or question count that only a broken or hostile file would have.
    QTest::newRow("a title past 1000 characters")
        << QByteArray(R"({"format": 1, "title": ")") + QByteArray(1001, 'T') +
               R"(", "questions": []})"
        << "название теста длиной 1001 символов";
    QTest::newRow("a text past the limit")
        << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "typed", "picture": "q01.png", "right": 1, "text": ")") +
               QByteArray(10001, 'x') + R"(", "options": ["", "", "", ""]}]})"
        << "у вопроса 1 поле «text» длиной 10001 символов";
    QTest::newRow("an option past the limit")
        << QByteArray(R"({"format": 1, "title": "T", "questions": [
            {"kind": "typed", "picture": "q01.png", "right": 1, "text": "", "options": ["", ")") +
               QByteArray(10001, 'x') + R"(", "", ""]}]})"
        << "у вопроса 1 вариант 2 длиной 10001 символов";
    QByteArray many = R"({"format": 1, "title": "T", "questions": [)";
    // These questions lack their picture and right answer, yet the error expected is about the
    // count. So the count has to be checked before the questions are read one by one.
    for (int i = 0; i < 1001; ++i) {
        many += QByteArray(i == 0 ? "" : ",") + R"({"kind": "typed"})";
    }
    QTest::newRow("more than 1000 questions") << many + "]}"
                                              << "1001 вопросов";
}

void ModelTest::badSourceNamesFileAndPlace() {
    QFETCH(QByteArray, json);
    QFETCH(QString, place);
    QTemporaryDir dir;
    writeAll(dir.filePath(kSourceFileName), json);
    // A usable question file lies next to the broken source file. openSet() must report the source
    // file and not quietly fall back on importing this one, which would lose what only the source
    // holds, such as typed texts and crops.
    writeAll(dir.filePath("Коды.txt"), "\"old\"\r\n");
    const QString text = message([&] { openSet(dir.path()); });
    QVERIFY2(text.contains(kSourceFileName) && text.contains(place), qPrintable(text));
    QVERIFY2(text.size() < 1000, qPrintable(text));          // no value from the file shown whole
    QCOMPARE(readAll(dir.filePath(kSourceFileName)), json);  // nothing overwritten
}

// A missing folder and an empty one are different cases: the first is an error that names the
// folder, the second opens as a set without questions.
void ModelTest::aFolderThatIsNotThereIsNamed() {
    QTemporaryDir dir;
    const QString text = message([&] { openSet(dir.filePath("нет такой")); });
    QVERIFY2(text.contains(QStringLiteral("папки «")) && text.contains(QStringLiteral("нет такой")),
             qPrintable(text));
    QCOMPARE(openSet(dir.path()).questions.size(), 0);  // an empty folder: a new set
}

void ModelTest::badImages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Half of a real PNG still begins with a valid signature and header, so it is recognised as an
    // image and fails only when its pixels are read. That is why its reason differs from that of
    // plain text.
    const QByteArray png = encoded(testImage(200, 100), "PNG");
    QTest::newRow("damaged") << png.left(png.size() / 2) << "повреждена";
    QTest::newRow("not an image") << QByteArray("Просто текст, а не картинка.") << "не читается";
    QTest::newRow("empty") << QByteArray() << "пуста";
    // One bit per pixel keeps this image to about 12.5 MB here, where 32 bits would take 400 MB.
    // It is filled because a new QImage has undefined contents.
    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.fill(0);
    QTest::newRow("10000 × 10000") << encoded(huge, "PNG") << "10000 × 10000";
}

// The same bytes go through three routes that must give the same reason. decodeImage() throws and
// names the file; renderQuestion() does not throw but returns a null image with the reason in its
// error; trainerFiles() throws, so a set with an unreadable picture is not saved.
void ModelTest::badImages() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString text = message([&] { decodeImage(bytes, QStringLiteral("снимок.png")); });
    QVERIFY2(text.contains(QStringLiteral("«снимок.png»")) && text.contains(reason),
             qPrintable(text));
    // The one-pixel image only gets the other fields filled in; its bytes are replaced on the next
    // line.
    QuestionDraft q = picture(QImage(1, 1, QImage::Format_RGB32));
    q.imageBytes = bytes;
    const Rendering r = renderQuestion(q, LabelStyle::Letters);
    QVERIFY(r.image.isNull());
    QVERIFY(r.error.contains(reason));
    const QString saving = message([&] { trainerFiles(SetDraft{"T", {}, {q}}); });
    QVERIFY2(saving.contains(reason), qPrintable(saving));
}

void ModelTest::importsAHandMadeSetAndResavesItsPicturesByteForByte() {
    QTemporaryDir dir;
    // Hand-written: LF line ends, an unquoted title, one field a line, a picture in a subfolder.
    const QByteArray file = QByteArray::fromStdString(
        quiz::encodeWindows1251("Оптика. Тест 2\nq1.png,3\nрис/q2.jpg\n1\nQ3.bmp,4\n").bytes);
    writeAll(dir.filePath("Коды.txt"), file);
    // The bytes after the end of the PNG are ignored by image readers and would be lost if the
    // picture were decoded and encoded again. Finding them after saving proves that the file was
    // copied.
    const QByteArray q1 = encoded(testImage(640, 250), "PNG") + QByteArray("trailing bytes");
    const QByteArray q2 = encoded(testImage(300, 200), "JPEG");
    const QByteArray q3 = encoded(testImage(100, 50), "BMP");
    writeAll(dir.filePath("q1.png"), q1);
    writeAll(dir.filePath("рис/q2.jpg"), q2);
    writeAll(dir.filePath("Q3.bmp"), q3);

    const SetDraft set = openSet(dir.path());
    QCOMPARE(set.title, QStringLiteral("Оптика. Тест 2"));
    QCOMPARE(set.questions.size(), 3);
    QCOMPARE(set.questions[1].picture, QStringLiteral("рис/q2.jpg"));
    QCOMPARE(set.questions[1].right, 1);
    // Imported pictures are marked to be kept as they are, which is what lets saveSet() write them
    // back untouched.
    QVERIFY(set.questions[2].asIs);

    saveSet(dir.path(), set);
    QCOMPARE(readAll(dir.filePath("q1.png")), q1);
    QCOMPARE(readAll(dir.filePath("рис/q2.jpg")), q2);
    QCOMPARE(readAll(dir.filePath("Q3.bmp")), q3);
    // Read back with the quiz's own parser and not with openSet(), so the check covers what the
    // trainer's side makes of the file. The picture name must keep its capital letter.
    const quiz::QuestionSet written =
        quiz::parseQuestionFile(readAll(dir.filePath("Коды.txt")).toStdString(), "Коды.txt");
    QCOMPARE(QString::fromStdString(written.title), set.title);
    QCOMPARE(written.questions.size(), 3u);
    QCOMPARE(written.questions[2].pictureFile, std::string("Q3.bmp"));
    QCOMPARE(written.questions[2].rightAnswer, 4);

    SetDraft reopened = openSet(dir.path());  // now from the source file
    QVERIFY(QFileInfo::exists(dir.filePath(kSourceFileName)));
    QCOMPARE(reopened, set);

    // Cropped, the JPEG stays a JPEG under its name, and its original is kept as a source.
    QuestionDraft& jpeg = reopened.questions[1];
    jpeg.asIs = false;
    // The cropped picture is written under the name the original had, so the original needs a
    // place of its own or it would be overwritten. The subfolder is kept below the source folder,
    // which keeps equal names from different subfolders apart.
    jpeg.imageFile = kSourceImageFolder + QStringLiteral("/рис/q2.jpg");
    jpeg.crop = QRect(0, 0, 150, 100);
    saveSet(dir.path(), reopened);
    QImageReader cropped(dir.filePath("рис/q2.jpg"));
    QCOMPARE(cropped.format(), QByteArray("jpeg"));
    QCOMPARE(cropped.size(), QSize(150, 100));
    QCOMPARE(readAll(dir.filePath("исходники/рис/q2.jpg")), q2);
    QCOMPARE(readAll(dir.filePath("q1.png")), q1);
}

void ModelTest::savesPicturesDescriptionsAndQuestionFile() {
    QTemporaryDir dir;
    SetDraft set{QStringLiteral("Тест"), LabelStyle::Letters, {}};
    QuestionDraft a = typed(QStringLiteral("v_0 = ?"), {"1 м/с", "2 м/с", "3 м/с", "4 м/с"});
    a.right = 3;
    // The crop of 500 × 200 fits the window and is saved at that size, while the full 1000 × 500
    // image is what goes into the source folder, so the crop can be changed later.
    set.questions << a << picture(testImage(1000, 500), QRect(0, 0, 500, 200));
    saveSet(dir.path(), set);
    QCOMPARE(QImageReader(dir.filePath("q01.png")).size(), QSize(649, 257));
    QCOMPARE(QImageReader(dir.filePath("q02.png")).size(), QSize(500, 200));
    // A typed question gets its description from its own text and options, labelled in the style
    // of the set, in UTF-8 with a line feed after each line. The question file checked below is
    // Windows-1251 with CRLF instead.
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("q01.txt"))),
             QStringLiteral("v₀ = ?\nА) 1 м/с\nБ) 2 м/с\nВ) 3 м/с\nГ) 4 м/с\n"));
    QVERIFY(!QFileInfo::exists(dir.filePath("q02.txt")));
    QCOMPARE(readAll(dir.filePath("исходники/q02.png")), set.questions[1].imageBytes);
    QCOMPARE(readAll(dir.filePath("Коды.txt")),
             QByteArray::fromStdString(
                 quiz::encodeWindows1251("\"Тест\"\r\nq01.png,3\r\nq02.png,2\r\n").bytes));
    // Hidden files have to be asked for, or a leftover temporary file whose name starts with a dot
    // would go unseen.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) {
        QVERIFY2(!name.contains(QStringLiteral(".tmp")) && !name.startsWith(u'.'),
                 qPrintable(name));
    }
}

// The question file puts the title between double quotes, so a title containing one cannot be
// written. This has to come out before the first file is written: the old question file keeps its
// bytes and no picture or source file appears beside it.
void ModelTest::aSetThatCannotBeWrittenWritesNothing() {
    QTemporaryDir dir;
    writeAll(dir.filePath("Коды.txt"), "\"old\"\r\nq01.png,1\r\n");
    SetDraft set{
        QStringLiteral("Закон \"Ома\""), LabelStyle::Letters, {typed(QStringLiteral("x"))}};
    set.questions[0].right = 1;
    const QString text = message([&] { saveSet(dir.path(), set); });
    QVERIFY2(text.contains(QStringLiteral("двойная кавычка")), qPrintable(text));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Коды.txt"});
    QCOMPARE(readAll(dir.filePath("Коды.txt")), QByteArray("\"old\"\r\nq01.png,1\r\n"));
}

// QTEST_MAIN creates an application object with a GUI, which the text field and the font rendering
// need; QTEST_GUILESS_MAIN would not do. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(ModelTest)
#include "model_test.moc"
