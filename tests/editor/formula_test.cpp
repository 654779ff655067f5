// Formulas in typed text: the markup read into fractions, roots, vectors and over-bars (and
// left as text where it is not a whole command), read aloud without markup, and drawn.
#include <QFontMetricsF>
#include <QTest>

#include "editor/formula.h"
#include "editor/formula_painter.h"
#include "editor/markup.h"
#include "editor/renderer.h"
#include "editor_fixtures.h"

using namespace testolet::editor;

using Runs = QList<Run>;

namespace {

FormulaItem glyphs(const QString& text, Script script = Script::Normal) {
    FormulaItem item;
    item.text = text;
    item.script = script;
    return item;
}

// The second part stays empty for commands with one argument, such as a root or a vector; a
// fraction fills both.
FormulaItem command(FormulaItem::Kind kind, QList<FormulaItem> first,
                    QList<FormulaItem> second = {}) {
    FormulaItem item;
    item.kind = kind;
    item.first = std::move(first);
    item.second = std::move(second);
    return item;
}

QFont testFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the measurements below independent of the screen's resolution, which
    // a size in points would not.
    font.setPixelSize(22);
    return font;
}

// The bands of rows with ink, top to bottom: a fraction has three (numerator, bar,
// denominator), a vector two (arrow, letter).
QList<std::pair<int, int>> inkBands(const QImage& image) {
    // A row counts as inked once one pixel has alpha above 100, so faint smoothing at the edges
    // does not join bands. Both ends are inclusive: ink in rows 3 to 5 and in row 8 gives {3, 5}
    // and {8, 8}. The image must have a transparent background, since the colour is not looked at.
    QList<std::pair<int, int>> bands;
    bool in = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) {
            ink = qAlpha(image.pixel(x, y)) > 100;
        }
        if (ink && !in) {
            bands.push_back({y, y});
        }
        if (ink) {
            bands.back().second = y;
        }
        in = ink;
    }
    return bands;
}

}  // namespace

// QTest keeps the columns of a data table as meta types, so addColumn and QFETCH need this for a
// list of runs. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Runs)

class FormulaTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two must be renamed together.
    void readAsAPupilReadsIt_data();
    void readAsAPupilReadsIt();
    void commandsNestAndTakeTheirIndices();
    void fractionsVectorsAndRootsAreDrawn();
    void aFormulaInAQuestionKeepsTheLineAndTheTextSize();
    void aFormulaWiderThanItsLineIsSetSmallerOrCalledCut_data();
    void aFormulaWiderThanItsLineIsSetSmallerOrCalledCut();
};

void FormulaTest::readAsAPupilReadsIt_data() {
    QTest::addColumn<Runs>("runs");  // as the editor's field holds them
    QTest::addColumn<QString>("plain");
    const auto plain = [](const char* text) { return Runs{{QString::fromUtf8(text)}}; };
    // The numerator has several signs and gets brackets in the plain text, while the single 2
    // below does not.
    QTest::newRow("fraction with a typed power")
        << plain("E = \\frac{m v^2}{2}") << QStringLiteral("E = (m v²)/2");
    QTest::newRow("root of a sum with typed indices")
        << plain("v = \\sqrt{v_x^2 + v_y^2}") << QStringLiteral("v = √(v x² + v y²)");
    QTest::newRow("vector with a braced index")
        << plain("\\vec{F}_{упр} = -k x") << QStringLiteral("вектор F упр = -k x");
    QTest::newRow("over-bar") << plain("\\bar{v} = 5 м/с") << QStringLiteral("v с чертой = 5 м/с");
    QTest::newRow("nested") << plain("\\frac{1}{\\sqrt{2}}") << QStringLiteral("1/(√2)");
    QTest::newRow("vector inside a fraction")
        << plain("\\frac{Δ\\vec{p}}{Δt}") << QStringLiteral("(Δ вектор p)/Δt");
    // The command is spread over three runs because the index carries its own script. Its braces
    // therefore have to be matched across the borders of runs, not within one string.
    QTest::newRow("indices from the x₂ button inside")
        << Runs{{"\\frac{v"}, {"0", Script::Sub}, {"}{t}"}} << QStringLiteral("v₀/t");
    QTest::newRow("not closed: left as typed")
        << plain("\\frac{1}{2") << QStringLiteral("\\frac{1}{2");
    QTest::newRow("no second part: left as typed")
        << plain("\\frac{1} и всё") << QStringLiteral("\\frac{1} и всё");
    // Outside a known command an underscore and braces are ordinary characters in typed text:
    // there an index is a run with its own script, not a sign.
    QTest::newRow("unknown command: left as typed")
        << plain("\\alpha{1}, a_b, {x}") << QStringLiteral("\\alpha{1}, a_b, {x}");
    // The field holds \vec{\{a\}}: the escaped braces are content, so the last brace is the one
    // that closes the command.
    QTest::newRow("an escaped brace inside")
        << plain("\\vec{\\{a\\}}") << QStringLiteral("вектор {a}");
}

void FormulaTest::readAsAPupilReadsIt() {
    QFETCH(Runs, runs);
    QFETCH(QString, plain);
    QCOMPARE(toPlainText(runs), plain);
    // What the source file stores reads back to the same.
    QCOMPARE(toPlainText(parseMarkup(toMarkup(runs))), plain);
}

// Checks the split itself, before any reading or drawing. The raised x directly follows the
// fraction and so belongs to the formula, while the run after it starts a new text part.
void FormulaTest::commandsNestAndTakeTheirIndices() {
    const QList<TextPart> parts = splitFormulas({{QStringLiteral("a \\frac{m v_0^2}{2\\sqrt{g}}")},
                                                 {"x", Script::Super},
                                                 {QStringLiteral(" b")}});
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].runs, (Runs{{QStringLiteral("a ")}}));
    QCOMPARE(parts[2].runs, (Runs{{QStringLiteral(" b")}}));
    // Inside a command the typed signs do become scripts: m v_0^2 turns into "m v", a lowered 0
    // and a raised 2. The x is a sibling of the fraction, not a child of it.
    const QList<FormulaItem> expected = {
        command(FormulaItem::Fraction,
                {glyphs("m v"), glyphs("0", Script::Sub), glyphs("2", Script::Super)},
                {glyphs("2"), command(FormulaItem::Root, {glyphs("g")})}),
        glyphs("x", Script::Super)};
    QVERIFY(sameFormula(parts[1].formula, expected));
    // A formula part leaves its runs empty; its content is in the item list alone.
    QVERIFY(parts[1].runs.isEmpty());
}

void FormulaTest::fractionsVectorsAndRootsAreDrawn() {
    const QFont font = testFont();
    const QFontMetricsF metrics(font);
    const QImage fraction = formulaImage(
        {command(FormulaItem::Fraction, {glyphs("1")}, {glyphs("2")})}, font, Qt::black);
    const auto bands = inkBands(fraction);
    QCOMPARE(bands.size(), 3);
    // The ends are inclusive, so a difference of 3 allows a bar of up to four rows.
    QVERIFY(bands[1].second - bands[1].first <= 3);  // the bar is thin
    QVERIFY(fraction.height() > metrics.height() * 1.5);
    // The bar sits at the middle of the image, where a text line puts it beside "=".
    QVERIFY(qAbs((bands[1].first + bands[1].second) / 2.0 - fraction.height() / 2.0) <
            metrics.xHeight());

    const QImage vector =
        formulaImage({command(FormulaItem::Vector, {glyphs("a")})}, font, Qt::black);
    QCOMPARE(inkBands(vector).size(), 2);  // the arrow above the letter

    const QImage root = formulaImage({command(FormulaItem::Root, {glyphs("x")})}, font, Qt::black);
    // With no ink at all value(0) yields a pair of zeros instead of an index out of range, and the
    // count below then fails the test.
    const int top = inkBands(root).value(0).first;
    int inkInTopRows = 0;
    for (int x = 0; x < root.width(); ++x) {
        // Three rows are searched because a thin line may be smoothed over neighbouring rows. The
        // break counts each column once, so the total compares directly with the width.
        for (int y = top; y <= top + 2; ++y) {
            if (qAlpha(root.pixel(x, y)) > 100) {
                ++inkInTopRows;
                break;
            }
        }
    }
    QVERIFY2(inkInTopRows > root.width() / 2, "the root's line goes over what is under it");
}

void FormulaTest::aFormulaInAQuestionKeepsTheLineAndTheTextSize() {
    QuestionDraft q;
    q.picture = QStringLiteral("q01.png");
    // This is markup as stored, not as typed: the string holds \\frac\{1\}\{2\}, with the typed
    // backslash doubled and the typed braces escaped.
    q.options = {QStringLiteral("\\\\frac\\{1\\}\\{2\\}"), QStringLiteral("1"), QStringLiteral("2"),
                 QStringLiteral("3")};
    q.right = 1;
    q.text = QStringLiteral("Энергия E = \\\\frac\\{m v\\^2\\}\\{2\\}. Найдите v.");
    const Rendering withFormula = renderQuestion(q, LabelStyle::Letters);
    QVERIFY(withFormula.error.isEmpty());
    QCOMPARE(withFormula.image.size(), QSize(kPictureWidth, kPictureHeight));
    QCOMPARE(withFormula.textPixels, kLargestTextPixels);  // one short line still fits large
    QVERIFY2(withFormula.warnings.isEmpty(), qPrintable(withFormula.warnings.join('\n')));
    // Drawn, not spelled out: the fraction's bar is a line longer than any letter's stroke.
    const auto longestDarkRun = [](const QImage& image) {
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                run = qGray(image.pixel(x, y)) < 80 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    QVERIFY(longestDarkRun(withFormula.image) >= 30);
    // The control case: without the backslash the same letters are no command, so no bar is drawn.
    // The first option must change as well, because its own fraction would bring a bar back.
    // Together the two checks show that 30 pixels tell a bar from text.
    QuestionDraft spelled = q;
    spelled.text = QStringLiteral("Энергия E = frac\\{m v\\^2\\}\\{2\\}. Найдите v.");
    spelled.options[0] = QStringLiteral("1/2");
    QVERIFY(longestDarkRun(renderQuestion(spelled, LabelStyle::Letters).image) < 30);
}

// A formula is one picture in its line and never breaks: one wider than its place sets the
// question smaller, and one too wide even at the smallest size is called cut.
void FormulaTest::aFormulaWiderThanItsLineIsSetSmallerOrCalledCut_data() {
    QTest::addColumn<QString>("text");  // as typed in the editor's field
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("cut");
    // Puts the plus between the terms and not after the last: sumOf(2) is "m g h + m g h". Nine
    // terms make 69 characters and twenty-four make 189, which is what separates "fits smaller"
    // from "too wide".
    const auto sumOf = [](int terms) {
        return QStringLiteral("m g h + ").repeated(terms - 1) + QStringLiteral("m g h");
    };
    const QString sum = sumOf(9);
    const QString wide = QStringLiteral("\\sqrt{%1}").arg(sum);
    const QString tooWide = QStringLiteral("\\sqrt{%1}").arg(sumOf(24));
    const QStringList short4 = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4")};
    const QString question = QStringLiteral("Чему равна скорость?");
    // Without the root the sum is plain words that may break at spaces, so its length alone must
    // not shrink the text.
    QTest::newRow("the same sum as words wraps at the largest size")
        << QStringLiteral("v = ") + sum << short4 << false << false;
    QTest::newRow("in the text, fits smaller")
        << QStringLiteral("v = ") + wide << short4 << true << false;
    QTest::newRow("in an option, fits smaller")
        << question
        << QStringList{wide, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")} << true
        << false;
    // The value for "smaller" does not matter in the rows that are cut, since the test returns
    // before comparing it.
    QTest::newRow("in the text, too wide at the smallest size")
        << QStringLiteral("v = ") + tooWide << short4 << false << true;
    QTest::newRow("in an option, too wide at the smallest size")
        << question
        << QStringList{QStringLiteral("1"), tooWide, QStringLiteral("2"), QStringLiteral("3")}
        << false << true;
}

void FormulaTest::aFormulaWiderThanItsLineIsSetSmallerOrCalledCut() {
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QFETCH(bool, smaller);
    QFETCH(bool, cut);
    QuestionDraft q;
    q.picture = QStringLiteral("q01.png");
    // The rows hold text as typed, so it goes through toMarkup as a single run, which adds the
    // escapes that a stored question has.
    q.text = toMarkup({{text}});
    // The loop below indexes four options; a failed comparison leaves the function before it can
    // run past a shorter list.
    QCOMPARE(options.size(), 4);
    for (int k = 0; k < 4; ++k) {
        q.options[k] = toMarkup({{options[k]}});
    }
    q.right = 1;
    const Rendering r = renderQuestion(q, LabelStyle::Letters);
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.cut, cut);
    if (cut) {
        QVERIFY2(r.warnings.join('\n').contains(QStringLiteral("не помещаются")),
                 qPrintable(r.warnings.join('\n')));
        return;
    }
    // Works in both directions: a row with false demands the largest size, not merely a readable
    // one.
    QCOMPARE(r.textPixels < kLargestTextPixels, smaller);
    // Nothing reaches the picture's right edge: the right margin keeps the background.
    const QColor background = kPictureBackground;
    for (int y = 0; y < r.image.height(); ++y) {
        // Looks at the last 8 columns over the full height. One pixel of another colour fails the
        // test, so smoothing at a glyph's edge counts as ink here, too.
        for (int x = kPictureWidth - 8; x < kPictureWidth; ++x) {
            if (r.image.pixelColor(x, y) != background) {
                QFAIL(qPrintable(
                    QStringLiteral("ink at %1, %2 at %3 px").arg(x).arg(y).arg(r.textPixels)));
            }
        }
    }
}

// The macro creates the application object first, which fonts need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(FormulaTest)
#include "formula_test.moc"
