// The edits of a set that the window's buttons make, without a window: what each does to the
// questions, their file names and the question shown; and the undo stack's steps.
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "editor/set_change.h"
#include "editor/set_edits.h"

using namespace testolet::editor;

namespace {

using Edit = std::function<EditedSet()>;

// A typed question, a picture imported as it stands and a part of a picture of the editor's.
SetDraft threeQuestions() {
    // The names are chosen for the rows below: q01.png and q03.png are taken and the second
    // question has a name outside the numbering, so the first free name is q02.png. The image
    // bytes are plain words, not real images, so that described() can print them.
    SetDraft set;
    QuestionDraft typed;
    typed.picture = QStringLiteral("q01.png");
    typed.text = QStringLiteral("первый");
    QuestionDraft imported;
    imported.kind = QuestionKind::Picture;
    imported.picture = QStringLiteral("фото.JPG");
    // An imported picture is its own source: both names are the same file and asIs is set. Edits
    // that give the question a source of the editor's must change the file name and clear the flag
    // together, and the rows below check both.
    imported.imageFile = imported.picture;
    imported.imageBytes = "jpeg";
    imported.asIs = true;
    QuestionDraft cut;
    cut.kind = QuestionKind::Picture;
    cut.picture = QStringLiteral("q03.png");
    cut.imageFile = QStringLiteral("исходники/q03.png");
    cut.imageBytes = "png";
    cut.crop = QRect(1, 2, 30, 40);
    set.questions = {typed, imported, cut};
    return set;
}

// Holds just the typed question, for the cases where removing it leaves nothing and where only the
// title of a set matters.
SetDraft oneQuestion() {
    SetDraft set;
    set.questions = {threeQuestions().questions[0]};
    return set;
}

// Each question in a few words, and the one shown after "@".
QString described(const EditedSet& edited) {
    // Optional parts are added only when they are filled in, so a field that an edit should have
    // cleared shows up as extra words and fails the comparison.
    QStringList questions;
    for (const QuestionDraft& q : edited.set.questions) {
        QString words = q.picture + (q.kind == QuestionKind::Typed ? QStringLiteral(" текст")
                                                                   : QStringLiteral(" картинка"));
        if (!q.text.isEmpty()) {
            words += QStringLiteral(" «%1»").arg(q.text);
        }
        if (!q.imageFile.isEmpty()) {
            words += u' ' + q.imageFile + u'=' + QString::fromLatin1(q.imageBytes);
        }
        if (!q.figureFile.isEmpty()) {
            words += QStringLiteral(" рисунок ") + q.figureFile + u'=' +
                     QString::fromLatin1(q.figureBytes);
        }
        if (q.asIs) {
            words += QStringLiteral(" как есть");
        }
        // A default QRect is null, which here stands for a picture shown whole. The cut of
        // threeQuestions() gives "часть 1,2 30×40": the corner first, then the width and height.
        if (!q.crop.isNull()) {
            words += QStringLiteral(" часть %1,%2 %3×%4")
                         .arg(q.crop.x())
                         .arg(q.crop.y())
                         .arg(q.crop.width())
                         .arg(q.crop.height());
        }
        questions << words;
    }
    // With no questions the join is empty, so an empty set with nothing shown reads " @-1", with
    // the space in front.
    return questions.join(QStringLiteral(" | ")) + QStringLiteral(" @%1").arg(edited.current);
}

// These three are what described() says of the questions of threeQuestions(), in their order. A
// change to either of those functions has to be made here too.
const QString kTyped = QStringLiteral("q01.png текст «первый»");
const QString kImported = QStringLiteral("фото.JPG картинка фото.JPG=jpeg как есть");
const QString kCut = QStringLiteral("q03.png картинка исходники/q03.png=png часть 1,2 30×40");

// Joins with the same separator and the same "@" ending as described(), so an expected value can
// be put together from the words of single questions.
QString questions(const QStringList& words, int current) {
    return words.join(QStringLiteral(" | ")) + QStringLiteral(" @%1").arg(current);
}

}  // namespace

// Lets a std::function travel through a test data column and back out by QFETCH. It has to stand
// outside the namespaces, before the first use in addColumn.
Q_DECLARE_METATYPE(Edit)

class SetEditsTest : public QObject {
    Q_OBJECT
  private slots:
    void anEditGives_data();
    void anEditGives();
    void imageSuffixIsTheFormatByName_data();
    void imageSuffixIsTheFormatByName();
    void typingIntoOneFieldIsOneStep();
};

void SetEditsTest::anEditGives_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");
    // The rows capture this set by value, because their edits run later, in anEditGives(), when
    // this function has returned. A capture by reference would dangle.
    const SetDraft set = threeQuestions();

    // The second argument is the question shown. The new one goes in at 0 + 1 = 1 and becomes the
    // one shown; the later questions shift down and keep their names.
    QTest::newRow("a new typed question after the shown one, under the first free name")
        << Edit([=] { return withNewQuestion(set, 0, QuestionKind::Typed); })
        << questions({kTyped, QStringLiteral("q02.png текст"), kImported, kCut}, 1);
    QTest::newRow("a new question from a picture at the end")
        << Edit([=] { return withNewQuestion(set, 2, QuestionKind::Picture); })
        << questions({kTyped, kImported, kCut, QStringLiteral("q02.png картинка")}, 3);
    // With -1 for no question shown, the place after it is -1 + 1 = 0, so an empty set needs no
    // case of its own.
    QTest::newRow("a new question in an empty set")
        << Edit([] { return withNewQuestion(SetDraft{}, -1, QuestionKind::Typed); })
        << QStringLiteral("q01.png текст @0");

    QTest::newRow("a copy of a typed question")
        << Edit([=] { return withCopy(set, 0); })
        << questions({kTyped, QStringLiteral("q02.png текст «первый»"), kImported, kCut}, 1);
    // The source is the imported picture file itself, so the copy takes the bytes into q02.jpg
    // among the sources, with the suffix in small letters, and is no longer used as it stands.
    QTest::newRow("a copy of a picture used as it stands gets a file of its own")
        << Edit([=] { return withCopy(set, 1); })
        << questions(
               {kTyped, kImported, QStringLiteral("q02.png картинка исходники/q02.jpg=jpeg"), kCut},
               2);
    // Here the source already belongs to the editor, so both questions name the same
    // исходники/q03.png and only the picture made from it gets a new name.
    QTest::newRow("a copy of a part of a picture keeps the source and the part")
        << Edit([=] { return withCopy(set, 2); })
        << questions({kTyped, kImported, kCut,
                      QStringLiteral("q02.png картинка исходники/q03.png=png часть 1,2 30×40")},
                     3);
    // An index of -1 gives back the set unchanged and still nothing shown. The removal and image
    // rows with -1 expect the same.
    QTest::newRow("no copy with no question shown")
        << Edit([=] { return withCopy(set, -1); }) << questions({kTyped, kImported, kCut}, -1);

    // The index stays at 1, where the following question has moved up. In the next row index 2 no
    // longer exists after the removal, so it falls back to 1.
    QTest::newRow("removing a question shows the one after it")
        << Edit([=] { return withoutQuestion(set, 1); }) << questions({kTyped, kCut}, 1);
    QTest::newRow("removing the last question shows the one before it")
        << Edit([=] { return withoutQuestion(set, 2); }) << questions({kTyped, kImported}, 1);
    QTest::newRow("removing the only question shows none")
        << Edit([] { return withoutQuestion(oneQuestion(), 0); }) << QStringLiteral(" @-1");
    QTest::newRow("nothing removed with no question shown")
        << Edit([=] { return withoutQuestion(set, -1); })
        << questions({kTyped, kImported, kCut}, -1);

    // The target is the place in the finished order, counted after the question has been taken
    // out: from 0 to 2 puts it last of three.
    QTest::newRow("a question moved down is shown where it went")
        << Edit([=] { return withMove(set, 0, 2); }) << questions({kImported, kCut, kTyped}, 2);
    QTest::newRow("a question moved up")
        << Edit([=] { return withMove(set, 2, 0); }) << questions({kCut, kTyped, kImported}, 0);
    // A target of 7 is brought down to 2, the last place in a set of three.
    QTest::newRow("a move past the end goes to the end")
        << Edit([=] { return withMove(set, 0, 7); }) << questions({kImported, kCut, kTyped}, 2);
    // Three questions have indexes 0 to 2, so 3 is the first one outside. The order stays and the
    // result shows no question, although the target 0 was a valid place.
    QTest::newRow("a move from outside the set moves nothing")
        << Edit([=] { return withMove(set, 3, 0); }) << questions({kTyped, kImported, kCut}, -1);

    // The figure's file is the picture's name without its suffix, then "-рисунок" and the suffix
    // given: q01.png and gif make q01-рисунок.gif. The question stays typed and keeps its text.
    QTest::newRow("a figure of a typed question is named after its picture")
        << Edit([=] { return withImage(set, 0, ImageUse::Figure, "gif", QStringLiteral("gif")); })
        << questions(
               {kTyped + QStringLiteral(" рисунок исходники/q01-рисунок.gif=gif"), kImported, kCut},
               0);
    // The question's picture is still фото.JPG; only the source changes, to the base of that name
    // with the new suffix. The words "как есть" are gone because the picture is no longer the
    // imported file.
    QTest::newRow("a new image of an imported picture is the editor's, shown whole")
        << Edit([=] { return withImage(set, 1, ImageUse::Picture, "bmp", QStringLiteral("bmp")); })
        << questions({kTyped, QStringLiteral("фото.JPG картинка исходники/фото.bmp=bmp"), kCut}, 1);
    // The part was measured on the old image, so it goes away along with it instead of being
    // applied to the new one.
    QTest::newRow("a new image replaces the part shown")
        << Edit([=] { return withImage(set, 2, ImageUse::Picture, "jpg", QStringLiteral("jpg")); })
        << questions({kTyped, kImported, QStringLiteral("q03.png картинка исходники/q03.jpg=jpg")},
                     2);
    QTest::newRow("no image with no question shown")
        << Edit([=] { return withImage(set, -1, ImageUse::Picture, "png", QStringLiteral("png")); })
        << questions({kTyped, kImported, kCut}, -1);

    // The bytes are untouched and the file name keeps its capitals, фото.JPG, unlike in a copy,
    // where the suffix becomes small. Only the folder changes and the as-it-stands mark goes.
    QTest::newRow("the whole of an imported picture keeps its file as a source") << Edit([=] {
        return withWholePicture(set, 1);
    }) << questions({kTyped, QStringLiteral("фото.JPG картинка исходники/фото.JPG=jpeg"), kCut}, 1);
    QTest::newRow("the whole of a part")
        << Edit([=] { return withWholePicture(set, 2); })
        << questions({kTyped, kImported, QStringLiteral("q03.png картинка исходники/q03.png=png")},
                     2);
    QTest::newRow("a part of an imported picture keeps its file as a source")
        << Edit([=] { return withCrop(set, 1, QRect(5, 6, 7, 8)); })
        << questions(
               {kTyped, QStringLiteral("фото.JPG картинка исходники/фото.JPG=jpeg часть 5,6 7×8"),
                kCut},
               1);
    // The new part replaces the old one and is counted from the corner of the source: 0,0 stays
    // 0,0 and is not shifted by the earlier 1,2.
    QTest::newRow("another part of a picture")
        << Edit([=] { return withCrop(set, 2, QRect(0, 0, 9, 9)); })
        << questions({kTyped, kImported,
                      QStringLiteral("q03.png картинка исходники/q03.png=png часть 0,0 9×9")},
                     2);
}

void SetEditsTest::anEditGives() {
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    // The edit runs only here, once for each row, and both its set and its question shown are
    // compared as one string, so a failure prints the whole difference.
    QCOMPARE(described(edit()), expected);
}

void SetEditsTest::imageSuffixIsTheFormatByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    // Only the name matters: no such file is made. The suffix is what follows the last dot, in
    // small letters, and png stands in when nothing follows a dot or there is none.
    QTest::newRow("capitals") << QStringLiteral("/home/учитель/Фото.JPG") << QStringLiteral("jpg");
    QTest::newRow("two dots") << QStringLiteral("схема.v2.png") << QStringLiteral("png");
    QTest::newRow("none") << QStringLiteral("снимок") << QStringLiteral("png");
    QTest::newRow("a dot at the end") << QStringLiteral("снимок.") << QStringLiteral("png");
}

void SetEditsTest::imageSuffixIsTheFormatByName() {
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QCOMPARE(imageSuffix(name), suffix);
}

// Steps of one field on one question become one; another question, another field or a change
// without a key is a step of its own. Undo shows each set with the question shown before it.
void SetEditsTest::typingIntoOneFieldIsOneStep() {
    // The sets differ in their title alone, so one letter in the list of shown steps tells which
    // set was applied.
    const auto titled = [](const char* title) {
        SetDraft set = oneQuestion();
        set.title = QString::fromUtf8(title);
        return set;
    };
    // Declared before the stack, and so destroyed after it, since the steps call a function that
    // writes into this list by reference.
    QStringList shown;
    const SetChange::Apply apply = [&](const SetDraft& set, int current) {
        shown << QStringLiteral("%1 @%2").arg(set.title).arg(current);
    };
    QUndoStack stack;
    const auto push = [&](const char* before, const char* after, int currentBefore, int current,
                          int key) {
        // QUndoStack takes ownership of the step and calls its redo() at once. The check below
        // that nothing was shown therefore means that the first redo() does not call apply.
        stack.push(new SetChange(apply, titled(before), titled(after), currentBefore, current,
                                 QStringLiteral("шаг"), key));
    };
    push("а", "б", 0, 0, 1);
    push("б", "в", 0, 0, 1);  // the same field, typed on
    QCOMPARE(stack.count(), 1);
    QVERIFY(shown.isEmpty());  // the window shows a change before it is pushed
    push("в", "г", 1, 1, 1);   // the same field of another question
    // Merges with the step before it, which now leads from "в" to "д". From here the stack holds
    // а→в on question 0 and в→д on question 1.
    push("г", "д", 1, 1, 1);
    QCOMPARE(stack.count(), 2);
    push("д", "е", 1, 1, 2);   // another field
    push("е", "ё", 1, 1, -1);  // no key
    // Two steps running with key -1 on the same question still stay apart, which makes five: а→в,
    // в→д, д→е, е→ё and ё→ж.
    push("ё", "ж", 1, 1, -1);
    QCOMPARE(stack.count(), 5);
    for (int i = 0; i < 5; ++i) {
        stack.undo();
    }
    // The merged steps go back in one jump: "г" and "б" never appear, because each merged step
    // kept only its first "before" and its last "after".
    QCOMPARE(shown, QStringList({"ё @1", "е @1", "д @1", "в @1", "а @0"}));
    shown.clear();
    // Unlike the redo() made by a push, these do call apply, with the set and the question after
    // the step.
    stack.redo();
    stack.redo();
    QCOMPARE(shown, QStringList({"в @0", "д @1"}));
}

// No application object is made, as nothing here needs a window or an event loop. The include
// after it is needed because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(SetEditsTest)
#include "set_edits_test.moc"
