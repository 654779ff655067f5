// The window as it opens: frame, controls, places, fonts, first state, focus, stacking, pictures.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "fixed_clock.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// The design's names written out, not taken from window/control_names.h: the controls, which
// the window names through that header, must bear exactly these.
const QStringList kDesignNames{
    "Command7", "Label1",   "Command3", "Command1", "R_0",       "Command5", "Label2",
    "Picture1", "Picture3", "Text6",    "Command9", "Command10", "R_1",      "Frame1",
    "Label9_1", "Label9_2", "Label9_3", "Label9_4", "Frame2",    "Option1",  "Option2",
    "Command4", "Command6", "Command2", "Label3",   "Label8",    "Text4",    "Label5",
    "Text1",    "Label6",   "Text2",    "Label7",   "Text3"};

// The control at a point of the window, as the mouse would find it: the design control itself
// or the one whose inner part (a scroll area's viewport) lies there.
QString controlAt(QWidget& form, QPoint point) {
    // childAt gives the deepest visible child at the point, often an unnamed inner widget, so the
    // loop climbs through the parents until it meets a design name. If even the form has none, the
    // parent becomes null and the result is an empty string.
    for (QWidget* w = form.childAt(point); w; w = w->parentWidget()) {
        if (kDesignNames.contains(w->objectName())) {
            return w->objectName();
        }
    }
    return {};
}

QPoint centreOf(QWidget& form, const QString& name) {
    // The centre is taken in the widget's own coordinates and mapped through its containers to the
    // form's, which is what controlAt expects. For the name field at (144, 56), 441 by 33, the
    // local centre is (220, 16) and the result (364, 72).
    QWidget& widget = control(form, name);
    return widget.mapTo(&form, widget.rect().center());
}

// A window on one question whose picture is the given file, with that question on screen.
struct WindowWithPicture {
    QuestionFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    // Stays null until openFirstQuestion. It is the last member, so the window is destroyed before
    // the dialogs it has a pointer to.
    std::unique_ptr<TrainerWindow> form;

    explicit WindowWithPicture(const QString& picture) {
        // Writes just the question list, which names the picture. The picture file itself is left
        // to the test, which must write it before calling openFirstQuestion.
        folder.writeQuestions("Рисунки", {{picture.toStdString(), 1}});
        dialogs.replies = {"1"};
    }
    // Builds the window here and not in the constructor, so that the folder is complete by then.
    // The result is false if the window did not show or if any message appeared on the way to the
    // first question, so a test that gets true knows the question opened without complaint.
    bool openFirstQuestion() {
        form = std::make_unique<TrainerWindow>(folder.path(), &dialogs, clock);
        if (!showWindow(*form)) {
            return false;
        }
        // The name has to be in the field before the register button is clicked, and the question
        // is asked for after that.
        typeInto(*form, controls::nameField, "Орлова");
        click(*form, controls::registerButton);
        click(*form, controls::nextButton);
        return dialogs.messages.empty();
    }
};

}  // namespace

// Most tests here build their own window as a local variable on the shared setting_, so no test
// sees a window changed by another. The picture tests use WindowWithPicture instead, with its own
// folder and questions.
class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void windowFrame();
    void everyControlHasItsDesignAndAccessibleName();
    void placesInTheirContainers_data();
    void placesInTheirContainers();
    void fontsFallBackToTheSameKindWithCyrillic_data();
    void fontsFallBackToTheSameKindWithCyrillic();
    void buildingTheWindowLeavesTheDefaultFontToTheDialogs();
    void firstState();
    void focusStartsInTheNameFieldAndTabFollowsTheDesign_data();
    void focusStartsInTheNameFieldAndTabFollowsTheDesign();
    void resultLineOverPanelOverPicture();
    void pictureBoxTakesThePictureSize_data();
    void pictureBoxTakesThePictureSize();
    void largePictureCoversOnlyControlsBelowIt();

  private:
    std::unique_ptr<Setting> setting_;
};

void LayoutTest::init() {
    // QtTest calls init before each test function and before each data row, so folder, dialogs and
    // clock start afresh every time. The windows of the previous test were locals and are gone
    // before their setting is replaced here.
    setting_ = std::make_unique<Setting>();
}

void LayoutTest::windowFrame() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Тестолёт"));
    QCOMPARE(form.size(), QSize(724, 538));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form.minimumSize(), QSize(724, 538));
    QCOMPARE(form.maximumSize(), QSize(724, 538));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.palette().color(QPalette::Window).name(), QStringLiteral("#ffc080"));
    // geometry leaves out the title bar and borders, so it is the client area that sits in the
    // middle. The available area of the screen leaves out taskbars and the like.
    QCOMPARE(form.geometry().center(), form.screen()->availableGeometry().center());
}

void LayoutTest::everyControlHasItsDesignAndAccessibleName() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    // At least two characters, the first a Cyrillic letter, so a name left empty or in Latin
    // letters fails. Ё and ё are listed on their own because they lie outside the ranges А-Я and
    // а-я.
    const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё][А-Яа-яЁё ,0-9]+$"));
    QStringList accessibleNames;
    for (const QString& name : kDesignNames) {
        // The search is recursive, so it also finds controls inside the frames and the results
        // panel. Demanding exactly one match rules out a missing control and a name used twice,
        // which would make any lookup by name ambiguous.
        const QList<QWidget*> found = form.findChildren<QWidget*>(name);
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QString accessible = found.front()->accessibleName();
        QVERIFY2(russian.match(accessible).hasMatch(), qPrintable(name + ": " + accessible));
        // Two controls with the same accessible name would sound alike in a screen reader, so each
        // name is checked against those gathered so far.
        QVERIFY2(!accessibleNames.contains(accessible), qPrintable(accessible));
        accessibleNames << accessible;
    }
}

void LayoutTest::placesInTheirContainers_data() {
    // The row tag is the design name and this column the constant for the same control, so a
    // failure is reported under the design name. An empty container stands for the window itself.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");  // pixels in the container, inside a picture's border
    QTest::newRow("Command7") << controls::informationButton << "" << QRect(40, 8, 89, 33);
    QTest::newRow("R_0") << controls::nameField << "" << QRect(144, 56, 441, 33);
    QTest::newRow("Picture1") << controls::questionPicture << "" << QRect(40, 120, 649, 257);
    QTest::newRow("Text3") << controls::wrongCount << "" << QRect(656, 496, 33, 25);
    QTest::newRow("Label9_3") << controls::answer3 << controls::answerFrame
                              << QRect(144, 24, 57, 33);
    QTest::newRow("Option2") << controls::digitOption << controls::answerTypesFrame
                             << QRect(176, 16, 97, 25);
    QTest::newRow("Text6") << controls::resultsText << controls::resultsPanel
                           << QRect(8, 8, 609, 185);
    QTest::newRow("Command10") << controls::clearJournalButton << controls::resultsPanel
                               << QRect(320, 200, 73, 25);
}

void LayoutTest::placesInTheirContainers() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    // The window is not shown: places are set while it is built, so they can be read straight
    // away.
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QWidget& widget = control(form, name);
    QWidget* parent = widget.parentWidget();
    // The window's own object name is left out of it: a direct child of the form is reported with
    // an empty container, as in the data rows.
    QCOMPARE(parent == &form ? QString() : parent->objectName(), container);
    auto* picture = qobject_cast<QFrame*>(parent);
    // Qt counts a child's place from the outer edge of its parent, the table from inside the
    // panel's border. With a border of 2, a child at (10, 10) is compared as (8, 8). The cast
    // gives null for a parent that is not a QFrame, so the pointer is used for the results panel
    // alone.
    const int border = container == controls::resultsPanel ? picture->frameWidth() : 0;
    QCOMPARE(widget.geometry().translated(-border, -border), geometry);
}

void LayoutTest::fontsFallBackToTheSameKindWithCyrillic_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("serif");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Label1, MS Serif") << controls::titleLabel << true << 24.0 << true;
    QTest::newRow("Label2, Times New Roman") << controls::nameHint << true << 14.25 << false;
    QTest::newRow("R_0") << controls::nameField << false << 13.5 << true;
    QTest::newRow("Command4") << controls::nextButton << false << 9.75 << true;
    QTest::newRow("Command9, default font")
        << controls::closeResultsButton << false << 8.25 << false;
    QTest::newRow("Command10, default font")
        << controls::clearJournalButton << false << 8.25 << false;
    QTest::newRow("Text6") << controls::resultsText << false << 12.0 << false;
    QTest::newRow("Label9_2") << controls::answer2 << false << 18.0 << true;
    QTest::newRow("Frame2") << controls::answerTypesFrame << false << 9.75 << false;
}

void LayoutTest::fontsFallBackToTheSameKindWithCyrillic() {
    QFETCH(QString, name);
    QFETCH(bool, serif);
    QFETCH(double, points);
    QFETCH(bool, bold);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    const QFont font = control(form, name).font();
    // Sizes such as 14.25 and 9.75 are fractional, and the integer pointSize would lose the
    // fraction.
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    // QFont::family repeats the family that was asked for, while QFontInfo names the one the
    // system really picked. That is the one that matters when the first choice is not installed.
    const QString face = QFontInfo(font).family();
    const QStringList sameKind =
        serif ? QStringList{"MS Serif", "Times New Roman", "Liberation Serif", "DejaVu Serif"}
              : QStringList{"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
    QVERIFY2(sameKind.contains(face), qPrintable(face));
    // Qt can borrow missing glyphs from another font without notice, so the chosen face itself
    // must claim Cyrillic.
    QVERIFY(QFontDatabase::writingSystems(face).contains(QFontDatabase::Cyrillic));
}

// Text boxes and frames are built with the toolkit's default font set to theirs for a moment.
void LayoutTest::buildingTheWindowLeavesTheDefaultFontToTheDialogs() {
    // Taken before the window exists, because the constructor is what may disturb the default
    // font.
    const QFont usual = QApplication::font();
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QCOMPARE(QApplication::font(), usual);
    // QApplication::font() without an argument does not show a font set for one widget class, so a
    // fresh message box is asked as well.
    QCOMPARE(QMessageBox().font(), usual);
}

void LayoutTest::firstState() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    QVERIFY(!control(form, controls::revealButton).isEnabled());
    // isVisible is true only when the window is on screen too, so without the showWindow check
    // above this line would pass for the wrong reason.
    QVERIFY(!control(form, controls::resultsPanel).isVisible());
    QVERIFY(control(form, controls::totalLabel).isVisible());
    QCOMPARE(answerCaptions(form), QStringList({"А", "Б", "В", "Г"}));
    QCOMPARE(answerColours(form), coloursWith(1, neutral));
    QVERIFY(control<QRadioButton>(form, controls::letterOption).isChecked());
    QVERIFY(!control<QRadioButton>(form, controls::digitOption).isChecked());
    // The fourth counter is the total and already reads 3 before anyone has registered; the other
    // three start at zero.
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));
    for (const char* counter :
         {controls::givenCount, controls::rightCount, controls::wrongCount, controls::totalCount}) {
        QVERIFY(control<QLineEdit>(form, counter).isReadOnly());
    }
    // alignment() also carries the vertical flag, so the mask keeps just the horizontal part for
    // the comparison.
    QCOMPARE(control<QLineEdit>(form, controls::nameField).alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(pictureWidth(form), 0);
}

void LayoutTest::focusStartsInTheNameFieldAndTabFollowsTheDesign_data() {
    QTest::addColumn<bool>("panelOpen");
    // The controls in the order Tab reaches them, starting after the name field and ending back on
    // it, so each row is one full round. An open panel adds four stops, 15 against 11. Of the two
    // option buttons just the checked one is listed, because Tab enters a radio group at its
    // checked button.
    QTest::addColumn<QStringList>("visits");
    // Disabled and hidden controls are skipped: Command4, Command6, Command5, R_1 and, while it
    // is hidden, the results panel with its controls.
    QTest::newRow("as the window opens")
        << false
        << QStringList{
               controls::registerButton,    controls::resultsButton,      controls::questionPicture,
               controls::givenCount,        controls::rightCount,         controls::wrongCount,
               controls::totalCount,        controls::instructionsButton, controls::letterOption,
               controls::informationButton, controls::nameField};
    QTest::newRow("results panel open")
        << true << QStringList{controls::registerButton,    controls::resultsButton,
                               controls::questionPicture,   controls::givenCount,
                               controls::rightCount,        controls::wrongCount,
                               controls::totalCount,        controls::instructionsButton,
                               controls::resultsPanel,      controls::closeResultsButton,
                               controls::resultsText,       controls::letterOption,
                               controls::informationButton, controls::clearJournalButton,
                               controls::nameField};
}

void LayoutTest::focusStartsInTheNameFieldAndTabFollowsTheDesign() {
    QFETCH(bool, panelOpen);
    QFETCH(QStringList, visits);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    // Until the window is active the application has no focus widget, and the comparison below
    // would get null.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), &control(form, controls::nameField));
    // The keys go to whatever holds the focus, which proves that typing can begin at once.
    // keyClicks passes each character as Latin-1, so a Cyrillic name would not get through.
    QTest::keyClicks(QApplication::focusWidget(), "Ivanov");
    QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), QStringLiteral("Ivanov"));
    if (panelOpen) {
        click(form, controls::resultsButton);
        // The click on the results button may have moved the focus, so the walk is brought back to
        // the name field, where both rows of data begin.
        click(form, controls::nameField);
    }

    QStringList visited;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        // Each Tab goes to the control reached by the one before, so a control that keeps Tab for
        // itself would show up as a repeated name in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, visits);
}

void LayoutTest::resultLineOverPanelOverPicture() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    // The point is kept while the panel opens, so both lookups below ask about the same spot:
    // first the picture lies there, then the results text.
    const QPoint pictureArea = centreOf(form, controls::questionPicture);
    QCOMPARE(controlAt(form, pictureArea), controls::questionPicture);
    click(form, controls::resultsButton);
    QCOMPARE(controlAt(form, pictureArea), controls::resultsText);
    QCOMPARE(controlAt(form, centreOf(form, controls::clearJournalButton)),
             controls::clearJournalButton);
    // Controls that must stay within the mouse's reach while the panel is open. Each is looked up
    // at its own centre.
    for (const char* uncovered :
         {controls::answerFrame, controls::nextButton, controls::revealButton,
          controls::resultsButton, controls::statisticsLabel, controls::givenCount}) {
        QCOMPARE(controlAt(form, centreOf(form, uncovered)), QString::fromLatin1(uncovered));
    }
    // Shown directly, without running a test to its end: stacking order does not depend on how a
    // control became visible.
    control(form, controls::resultLine).setVisible(true);
    QCOMPARE(controlAt(form, centreOf(form, controls::resultLine)), controls::resultLine);
}

void LayoutTest::pictureBoxTakesThePictureSize_data() {
    QTest::addColumn<QString>("file");
    // An empty format marks the file that is written from raw bytes instead of through Qt's
    // picture writer.
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG, smaller than the box") << "a.png" << QByteArray("PNG") << QSize(200, 80);
    QTest::newRow("JPEG") << "b.jpg" << QByteArray("JPG") << QSize(300, 100);
    QTest::newRow("BMP") << "c.bmp" << QByteArray("BMP") << QSize(90, 150);
    QTest::newRow("GIF") << "d.gif" << QByteArray() << QSize(5, 3);
    QTest::newRow("PNG, larger than the box") << "e.png" << QByteArray("PNG") << QSize(800, 400);
}

void LayoutTest::pictureBoxTakesThePictureSize() {
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    WindowWithPicture window(file);
    if (format.isEmpty()) {  // Qt reads GIF but cannot write it: a 5 by 3 picture, byte by byte
        window.folder.writeBytes(file, QByteArray::fromHex("47494638396105000300f00000ff00000000"
                                                           "0021f90400000000002c000000000500030000"
                                                           "0203848f59003b"));
    } else {
        window.folder.writePicture(file, size, format.constData());
    }
    // The file has been written by now, under the name the question list already holds.
    QVERIFY(window.openFirstQuestion());
    auto& picture = control<QLabel>(*window.form, controls::questionPicture);
    QCOMPARE(picture.pixmap().size(), size);
    // frameWidth is the border of one side, so it counts twice in each direction. With a border of
    // 2, a 200 by 80 picture gives a box of 204 by 84, while its corner stays at (40, 120).
    const int border = 2 * picture.frameWidth();
    QCOMPARE(picture.geometry(), QRect(QPoint(40, 120), size + QSize(border, border)));
}

void LayoutTest::largePictureCoversOnlyControlsBelowIt() {
    WindowWithPicture window("big.png");
    // From (40, 120) a picture of 700 by 420 reaches to 740 and 540, past the 724 by 538 window.
    // Everything right of and below that corner is therefore under the picture unless it is
    // stacked higher.
    window.folder.writePicture("big.png", {700, 420});
    QVERIFY(window.openFirstQuestion());
    TrainerWindow& form = *window.form;
    // These two are covered, which shows that the picture really reaches their places. Without
    // that, the loop below would prove nothing about stacking.
    QCOMPARE(controlAt(form, centreOf(form, controls::resultsButton)), controls::questionPicture);
    QCOMPARE(controlAt(form, centreOf(form, controls::givenLabel)), controls::questionPicture);
    // These must lie above the picture, or a large one would leave the user unable to answer or go
    // on.
    for (const char* onTop : {controls::nextButton, controls::revealButton, controls::answerFrame,
                              controls::givenCount, controls::totalCount}) {
        QCOMPARE(controlAt(form, centreOf(form, onTop)), QString::fromLatin1(onTop));
    }
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
