// Imports and exports without the window: GIFT questions taken and refused with their lines,
// the GIFT round trip of typed questions, spreadsheet tables in their separators and quotes,
// and pictures from many files in name order.
#include <QTemporaryDir>
#include <QTest>

#include "editor/gift_format.h"
#include "editor/import_report.h"
#include "editor/markup.h"
#include "editor/picture_import.h"
#include "editor/table_import.h"
#include "editor_fixtures.h"
#include "quiz/text/error.h"

using namespace testolet::editor;
using namespace testolet::editor::testing;

using Options = QStringList;

namespace {

// As a list the four options compare in one step, and a failure names the index that differs.
QStringList optionsOf(const QuestionDraft& q) {
    return {q.options[0], q.options[1], q.options[2], q.options[3]};
}

// Serves as the message when a question is refused unexpectedly, and as the value compared when
// the exact wording matters.
QString refusals(const ImportResult& r) {
    QStringList lines;
    for (const Refusal& x : r.refused) {
        lines << x.text();
    }
    return lines.join(u'\n');
}

// Builds a question from stored markup, so callers escape special signs themselves. The options
// must hold at least four entries. The right answer counts from 1, and 0 means that none is
// chosen.
QuestionDraft typed(const QString& text, const Options& options, int right) {
    QuestionDraft q;
    q.text = text;
    for (int k = 0; k < 4; ++k) {
        q.options[k] = options[k];
    }
    q.right = right;
    return q;
}

}  // namespace

// The class has no fields: each test builds its own input and files, so one can be run alone by
// name and their order does not matter.
class ImportTest : public QObject {
    Q_OBJECT
  private slots:
    void giftTakesFourOptionQuestions_data();
    void giftTakesFourOptionQuestions();
    void giftRefusesWhatTheTrainerCannotAsk_data();
    void giftRefusesWhatTheTrainerCannotAsk();
    void giftNamesTheLineOfEachRefusalAmongOthers();
    void typedQuestionsGoToGiftAndBack();
    void formulasGoToMoodleAsTexAndBack();
    void tableTakesRows_data();
    void tableTakesRows();
    void tableRefusesRowsWithTheirLines();
    void importTextIsUtf8OrWindows1251AndCapped();
    void picturesComeInNameOrderAndBadFilesAreNamed();
};

void ImportTest::giftTakesFourOptionQuestions_data() {
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("text");  // in the editor's markup
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("right");
    // The title between double colons and the feedback after # are dropped; neither appears in the
    // text or the options.
    QTest::newRow("one line, title, feedback")
        << "::Ток:: Сила тока в цепи? {=2 А#верно ~1 А#нет ~3 А ~4 А}"
        << "Сила тока в цепи?" << Options{"2 А", "1 А", "3 А", "4 А"} << 1;
    // A line break inside the question is kept, while the indents around the answers and the space
    // before the brace are not.
    QTest::newRow("answers on lines, right third")
        << "// комментарий\nСкорость\nтела? {\n  ~1 м/с\n  ~2 м/с\n  =3 м/с\n  ~4 м/с\n}"
        << "Скорость\nтела?" << Options{"1 м/с", "2 м/с", "3 м/с", "4 м/с"} << 3;
    // The tag names match in either case. A # starts feedback in GIFT, so the numeric entity has
    // to be written with \#; that escape is undone first, and only then can entity 955 be read as
    // λ.
    QTest::newRow("html: indices, entities, other tags dropped")
        << "[html]<p>v<sub>0</sub> = 10<SUP>5</SUP> &lt;м/с&gt; &amp; <b>ещё</b></p> "
           "{~x<sub>1</sub> ~&\\#955; =a&nbsp;b ~&quot;г&quot;}"
        << "v_0 = 10^5 <м/с> & ещё" << Options{"x_1", "λ", "a b", "\"г\""} << 3;
    // An index longer than one character gets braces in the markup, unlike v_0 in the row before,
    // or only its first letter would be lowered.
    QTest::newRow("html tags without [html], as Moodle's own format takes them")
        << "R<sub>общ</sub>? {~1 ~2 ~3 =4}"
        << "R_{общ}?" << Options{"1", "2", "3", "4"} << 4;
    // Two layers meet here. GIFT's escapes are undone first, so \: becomes a colon and \n a line
    // break. Then signs that mean something in the editor's markup are escaped anew, so the
    // underscore of a_b does not become an index.
    QTest::newRow("escapes, and the markup's own signs kept as text")
        << "Отношение 1\\:2 \\{x\\} a_b\\nдалее {~a\\=b ~c\\~d =e\\#f ~g\\\\h}"
        << "Отношение 1:2 \\{x\\} a\\_b\nдалее" << Options{"a=b", "c~d", "e#f", "g\\\\h"} << 3;
    // Answers in the middle of a sentence leave three underscores in their place, each escaped so
    // that the markup does not take them for indices.
    QTest::newRow("a gap in the sentence")
        << "Ток {~стоит ~спит =идёт ~поёт} по цепи."
        << "Ток \\_\\_\\_ по цепи." << Options{"стоит", "спит", "идёт", "поёт"} << 3;
    // After [plain] a tag is ordinary text, the opposite of the two html rows above, and the
    // category line is no question of its own.
    QTest::newRow("category line and [plain]")
        << "$CATEGORY: $course$/Физика\n\n[plain]<sub>? {~1 ~2 ~3 =4}"
        << "<sub>?" << Options{"1", "2", "3", "4"} << 4;
}

void ImportTest::giftTakesFourOptionQuestions() {
    QFETCH(QString, gift);
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(int, right);
    const ImportResult r = parseGift(gift);
    QVERIFY2(r.refused.isEmpty(), qPrintable(refusals(r)));
    // Stands before the indexing below: a failed comparison returns from the test, so an empty
    // list is not read.
    QCOMPARE(r.questions.size(), 1);
    const QuestionDraft& q = r.questions[0];
    QCOMPARE(q.kind, QuestionKind::Typed);
    QCOMPARE(q.text, text);
    QCOMPARE(optionsOf(q), options);
    QCOMPARE(q.right, right);
}

void ImportTest::giftRefusesWhatTheTrainerCannotAsk_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("reason");
    QTest::newRow("true or false") << "Земля круглая? {T}"
                                   << "верно или неверно";
    QTest::newRow("true or false, long") << "Земля плоская? {FALSE#увы}"
                                         << "верно или неверно";
    // Every answer is marked right and none wrong, which makes it a short answer. The row "two
    // right" below also has two equals signs, but wrong options beside them, and gets another
    // reason.
    QTest::newRow("short answer") << "Столица? {=Москва =москва}"
                                  << "вписывают словами";
    QTest::newRow("number") << "Пи? {#3.14:0.01}"
                            << "ответ — число";
    QTest::newRow("essay") << "Опишите опыт. {}"
                           << "эссе";
    // The arrows decide here: by the equals signs alone these would be four right answers.
    QTest::newRow("matching") << "Пары {=a -> 1 =b -> 2 =c -> 3 =d -> 4}"
                              << "на соответствие";
    QTest::newRow("three options") << "Сколько? {=1 ~2 ~3}"
                                   << "вариантов 3, а тренажёр";
    QTest::newRow("five options") << "Сколько? {=1 ~2 ~3 ~4 ~5}"
                                  << "вариантов 5, а тренажёр";
    QTest::newRow("two right") << "Какие? {=1 =2 ~3 ~4}"
                               << "верных вариантов 2";
    QTest::newRow("weights") << "Какие? {~%50%1 ~%50%2 ~3 ~4}"
                             << "доли баллов";
    QTest::newRow("no braces") << "Просто текст для учеников."
                               << "нет вариантов";
    QTest::newRow("brace not closed") << "Сколько? {=1 ~2 ~3 ~4"
                                      << "нет закрывающей скобки";
    // Options are numbered from 1 in the message, and an empty one keeps its number instead of
    // being skipped, which would report three options.
    QTest::newRow("an empty option") << "Сколько? {=1 ~ ~3 ~4}"
                                     << "вариант 2 пуст";
    QTest::newRow("no text") << "{=1 ~2 ~3 ~4}"
                             << "нет текста вопроса";
    QTest::newRow("two gaps") << "A {=1 ~2 ~3 ~4} B {=1 ~2 ~3 ~4}"
                              << "несколько пропусков";
}

void ImportTest::giftRefusesWhatTheTrainerCannotAsk() {
    QFETCH(QString, question);
    QFETCH(QString, reason);
    const ImportResult r = parseGift("// набор\n\n" + question + "\n");
    QCOMPARE(r.questions.size(), 0);
    QCOMPARE(r.refused.size(), 1);
    QCOMPARE(r.refused[0].line, 3);
    QVERIFY2(r.refused[0].reason.contains(reason), qPrintable(r.refused[0].reason));
}

void ImportTest::giftNamesTheLineOfEachRefusalAmongOthers() {
    const QString gift =
        "// Контрольная\n"                         // 1
        "::1:: Первый {=а ~б ~в ~г}\n"             // 2
        "\n"                                       // 3
        "::2:: Второй\n"                           // 4
        "// пояснение внутри\n"                    // 5
        "{=а ~б ~в}\n"                             // 6
        "\n\n"                                     // 7, 8
        "::3:: Третий {\n=а\n~б\n~в\n~г\n}\n"      // 9 … 14
        "\r\n"                                     // 15
        "::4:: Четвёртый {TRUE}\r\n"               // 16
        "::5:: Пятый, без пустой строки {=1 ~2}";  // 17: joined to the fourth
    const ImportResult r = parseGift(gift);
    QCOMPARE(r.questions.size(), 2);
    QCOMPARE(r.questions[0].text, QStringLiteral("Первый"));
    QCOMPARE(r.questions[1].text, QStringLiteral("Третий"));
    QCOMPARE(r.refused.size(), 2);
    QCOMPARE(r.refused[0].line, 4);
    QCOMPARE(r.refused[0].text(), QStringLiteral("строка 4: вариантов 3, а тренажёр показывает "
                                                 "ровно четыре"));
    QCOMPARE(r.refused[1].line, 16);
    // A file without a question says so.
    const ImportResult none = parseGift("// только комментарий\n\n");
    QCOMPARE(none.questions.size(), 0);
    QCOMPARE(none.refused.size(), 1);
    QVERIFY(none.refused[0].text().contains("нет ни одного вопроса"));
}

void ImportTest::typedQuestionsGoToGiftAndBack() {
    SetDraft set{QStringLiteral("Механика: «проверка»"), LabelStyle::Letters, {}};
    // In the markup as the editor writes it: { } and \ escaped.
    set.questions << typed("Тело брошено со скоростью v_0 = 20 м/с.\nВремя полёта?",
                           {"1 с", "2 с", "4 с", "8 с"}, 3)
                  << typed("Знаки GIFT ~ = # \\{ \\} : \\\\ и HTML < > & \" ' в тексте, a\\_b",
                           {"10^{-19} Дж", "x^2", "R_{общ}", "~=#"}, 1)
                  << typed("Без верного ответа", {"1", "2", "3", "4"}, 0)
                  << typed("С рисунком", {"1", "2", "3", "4"}, 4);
    // Set before the insertion below, which moves this question from index 3 to index 4; it is the
    // fifth one in the messages.
    set.questions[3].figureFile = QStringLiteral("исходники/q04-рисунок.png");
    QuestionDraft picture;
    picture.kind = QuestionKind::Picture;
    picture.right = 2;
    // The order is now: plain text, picture, special signs, no right answer, with a figure. Names
    // are given afterwards so that they follow the final positions.
    set.questions.insert(1, picture);
    for (int i = 0; i < set.questions.size(); ++i) {
        // Pads the number with a zero to two digits: index 0 gives q01.png and index 4 gives
        // q05.png.
        set.questions[i].picture = QStringLiteral("q%1.png").arg(i + 1, 2, 10, QChar(u'0'));
    }
    QList<Refusal> left;
    const QString gift = writeGift(set, &left);
    // Three messages but only two questions lost: the picture and the one without an answer are
    // left out, while the one with a figure is written without it. Five less two leaves the three
    // read back below.
    QCOMPARE(left.size(), 3);
    QVERIFY(left[0].text().startsWith("Вопрос 2 (q02.png) не выгружен: он из картинки"));
    QVERIFY(left[1].text().startsWith("Вопрос 4 (q04.png) не выгружен: не выбран верный ответ"));
    QVERIFY(left[2].text().startsWith("Вопрос 5 (q05.png) выгружен без рисунка"));

    const ImportResult back = parseGift(gift);
    QVERIFY2(back.refused.isEmpty(), qPrintable(refusals(back) + "\n" + gift));
    QCOMPARE(back.questions.size(), 3);
    // Pairs the index in the set with the index read back. The questions at 1 and 3 were not
    // written, so 2 arrives as 1 and 4 as 2.
    for (const auto& [written, read] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{4, 2}}) {
        const QuestionDraft& q = set.questions[written];
        QCOMPARE(back.questions[read].text, q.text);
        QCOMPARE(optionsOf(back.questions[read]), optionsOf(q));
        QCOMPARE(back.questions[read].right, q.right);
    }
    // And once more: the second writing is the first.
    SetDraft again{set.title, set.labels, back.questions};
    for (int i = 0; i < again.questions.size(); ++i) {
        again.questions[i].picture = QStringLiteral("q%1.png").arg(i + 1, 2, 10, QChar(u'0'));
    }
    QCOMPARE(parseGift(writeGift(again)).questions.size(), 3);
}

void ImportTest::formulasGoToMoodleAsTexAndBack() {
    SetDraft set{QStringLiteral("Формулы"), LabelStyle::Letters, {}};
    // The same fraction passes through three notations. The markup holds \\frac\{m v\^2\}\{2\},
    // TeX wants \frac{m v^2}{2}, and GIFT then doubles the backslash and escapes the braces again.
    // A slip in any step shows in the text expected below.
    set.questions << typed("E = \\\\frac\\{m v\\^2\\}\\{2\\}, сила \\\\vec\\{F\\}_{упр}",
                           {"\\\\sqrt\\{2\\} м/с", "\\\\bar\\{v\\}", "v_0", "4"}, 2);
    set.questions[0].picture = QStringLiteral("q01.png");
    const QString gift = writeGift(set);
    // Moodle's MathJax shows TeX between \( and \); GIFT escapes its braces.
    QVERIFY2(gift.contains(QStringLiteral("\\\\(\\\\frac\\{m v^2\\}\\{2\\}\\\\)")),
             qPrintable(gift));
    const ImportResult back = parseGift(gift);
    QVERIFY2(back.refused.isEmpty(), qPrintable(refusals(back)));
    // If nothing was read, value(0) gives a default question, and the comparison fails instead of
    // reading past the list.
    QCOMPARE(back.questions.value(0).text, set.questions[0].text);
    QCOMPARE(optionsOf(back.questions.value(0)), optionsOf(set.questions[0]));

    // As a Moodle teacher writes it: TeX with indices outside the commands, single backslashes.
    const ImportResult moodle =
        parseGift("Путь \\(s = v_0 t + \\frac\\{a t^2\\}\\{2\\}\\). {=1 ~$$x^2$$ ~3 ~4}");
    QVERIFY2(moodle.refused.isEmpty(), qPrintable(refusals(moodle)));
    const QuestionDraft& q = moodle.questions.value(0);
    QCOMPARE(toPlainText(parseMarkup(q.text)), QStringLiteral("Путь s = v₀ t + (a t²)/2."));
    // This TeX has a power but no command, so it becomes ordinary markup with an index and not a
    // formula.
    QCOMPARE(q.options[1], QStringLiteral("x^2"));
}

void ImportTest::tableTakesRows_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("right");
    // The first row is recognised as a header, so one question comes out of two rows. The letter Б
    // is the second option.
    QTest::newRow("semicolons, a header, a letter")
        << "Вопрос;А;Б;В;Г;Верный\nСила тока?;1 А;2 А;3 А;4 А;Б\n"
        << "Сила тока?" << Options{"1 А", "2 А", "3 А", "4 А"} << 2;
    // The comma inside quotes is part of the cell and does not split it. Empty columns after the
    // sixth are ignored.
    QTest::newRow("commas, a digit, CRLF, trailing empty columns")
        << "\"Сила тока, А?\",1,2,3,4,4,,\r\n"
        << "Сила тока, А?" << Options{"1", "2", "3", "4"} << 4;
    // Cells are read as the editor's markup, so v_0 keeps its index. In GIFT text the same
    // underscore would be escaped.
    QTest::newRow("tabs, a small letter, markup")
        << "v_0 = ?\t10^5 Па\t2\t3\t4\tв"
        << "v_0 = ?" << Options{"10^5 Па", "2", "3", "4"} << 3;
    // A doubled quote stands for one quote. The line break stays in the question, but in an option
    // it turns into a space, so "4, break, 4" is expected as "4 4".
    QTest::newRow("quotes, separators and line breaks in a cell")
        << "\"Он сказал \"\"стоп\"\";\nи ушёл\";\"а;б\";2;3;\"4\n4\";г"
        << "Он сказал \"стоп\";\nи ушёл" << Options{"а;б", "2", "3", "4 4"} << 4;
    // A row of separators alone counts as blank, and the answer is trimmed. A Latin A is accepted
    // because it can mean only the first option.
    QTest::newRow("a Latin A, blank rows skipped") << "\n;;;;;\nВопрос;1;2;3;4; A \n\n"
                                                   << "Вопрос" << Options{"1", "2", "3", "4"} << 1;
}

void ImportTest::tableTakesRows() {
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(int, right);
    const ImportResult r = parseTable(table);
    QVERIFY2(r.refused.isEmpty(), qPrintable(refusals(r)));
    QCOMPARE(r.questions.size(), 1);
    QCOMPARE(r.questions[0].text, text);
    QCOMPARE(optionsOf(r.questions[0]), options);
    QCOMPARE(r.questions[0].right, right);
}

void ImportTest::tableRefusesRowsWithTheirLines() {
    const QString table =
        "Вопрос;А;Б;В;Г;Ответ\n"                 // 1: the header
        "\"Первый,\nв две строки\";1;2;3;4;А\n"  // 2–3
        "Второй;1;2;3;Б\n"                       // 4: five columns
        "Третий;1;2;3;4;B\n"                     // 5: a Latin B
        "Четвёртый;1;;3;4;1\n"                   // 6: an empty option
        ";1;2;3;4;1\n"                           // 7: no text
        "Пятый;1;2;3;4;\n"                       // 8: no answer
        "Шестой;1;2;3;4;5;лишнее\n"              // 9: seven columns
        "Седьмой;1;2;3;4;Г\n";                   // 10
    const ImportResult r = parseTable(table);
    QCOMPARE(r.questions.size(), 2);
    QCOMPARE(r.questions[0].text, QStringLiteral("Первый,\nв две строки"));
    QCOMPARE(r.questions[1].text, QStringLiteral("Седьмой"));
    // One comparison of the joined text fixes the number of refusals, their order and their
    // wording together.
    QCOMPARE(refusals(r),
             QStringList({
                             "строка 4: столбцов 5, а нужно шесть: вопрос; А; Б; В; Г; верный "
                             "ответ",
                             "строка 5: верный ответ «B» — нужна русская буква А, Б, В, Г или "
                             "цифра 1–4",
                             "строка 6: пуст вариант Б",
                             "строка 7: нет текста вопроса",
                             "строка 8: не указан верный ответ: нужна буква А, Б, В, Г или "
                             "цифра 1–4",
                             "строка 9: столбцов 7, а нужно шесть: вопрос; А; Б; В; Г; верный "
                             "ответ",
                         })
                 .join(u'\n'));
    QCOMPARE(parseTable(QString()).refused.size(), 1);
}

void ImportTest::importTextIsUtf8OrWindows1251AndCapped() {
    QTemporaryDir dir;
    // The three leading bytes are the UTF-8 mark. If they stayed in the text, the question would
    // not equal the expected word.
    writeAll(dir.filePath("utf8.csv"), "\xEF\xBB\xBFСила;1;2;3;4;Б");
    // D1 opens a two-byte sequence in UTF-8 and E8 cannot continue it, so these bytes are not
    // valid UTF-8 and have to be read in the other encoding.
    writeAll(dir.filePath("ansi.csv"), "\xD1\xE8\xEB\xE0;1;2;3;4;\xC1");  // Windows-1251
    for (const char* name : {"utf8.csv", "ansi.csv"}) {
        const ImportResult r = parseTable(readImportText(dir.filePath(name)));
        QVERIFY2(r.refused.isEmpty(), qPrintable(name + refusals(r)));
        QCOMPARE(r.questions.value(0).text, QStringLiteral("Сила"));
        QCOMPARE(r.questions.value(0).right, 2);
    }
    // One byte above the limit is the smallest size that has to be refused.
    writeAll(dir.filePath("большой.gift"), QByteArray(kLargestImportBytes + 1, 'x'));
    // A folder with a fitting suffix exists but cannot be read as a file, so it needs a message
    // other than the one for a missing name.
    QDir().mkpath(dir.filePath("папка.gift"));
    for (const auto& [name, why] :
         {std::pair{"большой.gift", "больше 8 МБ"}, std::pair{"папка.gift", "это папка"},
          std::pair{"нет.gift", "его нет"}}) {
        try {
            readImportText(dir.filePath(QString::fromUtf8(name)));
            // Reached only if no error was thrown. The message must name the file and the cause,
            // because a user may have chosen several.
            QFAIL(name);
        } catch (const quiz::QuizError& error) {
            const QString message = QString::fromStdString(error.what());
            QVERIFY2(message.contains(QString::fromUtf8(name)) && message.contains(why),
                     qPrintable(message));
        }
    }
}

void ImportTest::picturesComeInNameOrderAndBadFilesAreNamed() {
    QTemporaryDir dir;
    // Each file has its own size, growing with the number in its name, so the sizes alone reveal
    // the order later. The files are passed in out of order on purpose of the check: by number 2
    // comes before 10, while a plain comparison of characters would put 10 first.
    writeAll(dir.filePath("10.png"), encoded(testImage(300, 200), "PNG"));
    writeAll(dir.filePath("2.png"), encoded(testImage(200, 100), "PNG"));
    writeAll(dir.filePath("1 снимок.jpg"), encoded(testImage(100, 50), "JPEG"));
    writeAll(dir.filePath("сломанная.png"), "not a picture");
    writeAll(dir.filePath("заметки.txt"), "текст");
    const ImportResult r = picturesFromFiles({dir.filePath("10.png"), dir.filePath("сломанная.png"),
                                              dir.filePath("2.png"), dir.filePath("заметки.txt"),
                                              dir.filePath("1 снимок.jpg")});
    QCOMPARE(r.questions.size(), 3);
    QList<QSize> sizes;
    for (const QuestionDraft& q : r.questions) {
        QCOMPARE(q.kind, QuestionKind::Picture);
        QCOMPARE(q.asIs, false);
        // The question carries the file's bytes and not a decoded picture, so the size comes from
        // decoding them again.
        sizes << decodeImage(q.imageBytes, q.imageFile).size();
    }
    QCOMPARE(sizes, (QList<QSize>{{100, 50}, {200, 100}, {300, 200}}));
    QCOMPARE(r.refused.size(), 2);
    // Refusals follow name order as well: the broken picture was passed before the text file but
    // is listed after it.
    QVERIFY2(r.refused[0].text().contains("«заметки.txt»") &&
                 r.refused[1].text().contains("«сломанная.png»"),
             qPrintable(refusals(r)));

    // Named after the questions a set already has, the originals kept among its sources.
    SetDraft set;
    set.questions << typed("Первый", {"1", "2", "3", "4"}, 1);
    set.questions[0].picture = QStringLiteral("q01.png");
    // nameQuestions changes the list it is given, and the result is const, so it works on a copy.
    QList<QuestionDraft> questions = r.questions;
    nameQuestions(questions, set);
    // The set already has q01, so numbering goes on from 2. The stored original takes the new
    // number but keeps its own suffix: the first was a JPEG and stays .jpg, although the
    // question's picture is a PNG.
    QCOMPARE(questions[0].picture, QStringLiteral("q02.png"));
    QCOMPARE(questions[0].imageFile, QStringLiteral("исходники/q02.jpg"));
    QCOMPARE(questions[2].picture, QStringLiteral("q04.png"));
    QCOMPARE(questions[2].imageFile, QStringLiteral("исходники/q04.png"));
}

QTEST_MAIN(ImportTest)
#include "import_test.moc"
