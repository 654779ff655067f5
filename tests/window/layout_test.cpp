// The window as it opens: frame, controls, places, fonts, first state, focus, stacking, pictures.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "fixed_clock.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

const QStringList kDesignNames{
    "Command7", "Label1",   "Command3", "Command1", "R_0",       "Command5", "Label2",
    "Picture1", "Picture3", "Text6",    "Command9", "Command10", "R_1",      "Frame1",
    "Label9_1", "Label9_2", "Label9_3", "Label9_4", "Frame2",    "Option1",  "Option2",
    "Command4", "Command6", "Command2", "Label3",   "Label8",    "Text4",    "Label5",
    "Text1",    "Label6",   "Text2",    "Label7",   "Text3"};

// The control at a point of the window, as the mouse would find it: the design control itself
// or the one whose inner part (a scroll area's viewport) lies there.
QString controlAt(QWidget& form, QPoint point) {
    for (QWidget* w = form.childAt(point); w; w = w->parentWidget()) {
        if (kDesignNames.contains(w->objectName())) {
            return w->objectName();
        }
    }
    return {};
}

QPoint centreOf(QWidget& form, const QString& name) {
    QWidget& widget = control(form, name);
    return widget.mapTo(&form, widget.rect().center());
}

// A window on one question whose picture is the given file, with that question on screen.
struct WindowWithPicture {
    QuestionFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;
    std::unique_ptr<TrainerWindow> form;

    explicit WindowWithPicture(const QString& picture) {
        folder.writeQuestions("Рисунки", {{picture.toStdString(), 1}});
        dialogs.replies = {"1"};
    }
    bool openFirstQuestion() {
        form = std::make_unique<TrainerWindow>(folder.path(), &dialogs, clock);
        if (!showWindow(*form)) {
            return false;
        }
        typeInto(*form, "R_0", "Орлова");
        click(*form, "Command1");
        click(*form, "Command4");
        return dialogs.messages.empty();
    }
};

}  // namespace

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
    setting_ = std::make_unique<Setting>();
}

void LayoutTest::windowFrame() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Тестолёт"));
    QCOMPARE(form.size(), QSize(724, 538));
    QCOMPARE(form.minimumSize(), QSize(724, 538));
    QCOMPARE(form.maximumSize(), QSize(724, 538));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.palette().color(QPalette::Window).name(), QStringLiteral("#ffc080"));
    QCOMPARE(form.geometry().center(), form.screen()->availableGeometry().center());
}

void LayoutTest::everyControlHasItsDesignAndAccessibleName() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё][А-Яа-яЁё ,0-9]+$"));
    QStringList accessibleNames;
    for (const QString& name : kDesignNames) {
        const QList<QWidget*> found = form.findChildren<QWidget*>(name);
        QVERIFY2(found.size() == 1, qPrintable(name));
        const QString accessible = found.front()->accessibleName();
        QVERIFY2(russian.match(accessible).hasMatch(), qPrintable(name + ": " + accessible));
        QVERIFY2(!accessibleNames.contains(accessible), qPrintable(accessible));
        accessibleNames << accessible;
    }
}

void LayoutTest::placesInTheirContainers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");  // pixels in the container, inside a picture's border
    QTest::newRow("Command7") << "Command7"
                              << "" << QRect(40, 8, 89, 33);
    QTest::newRow("R_0") << "R_0"
                         << "" << QRect(144, 56, 441, 33);
    QTest::newRow("Picture1") << "Picture1"
                              << "" << QRect(40, 120, 649, 257);
    QTest::newRow("Text3") << "Text3"
                           << "" << QRect(656, 496, 33, 25);
    QTest::newRow("Label9_3") << "Label9_3"
                              << "Frame1" << QRect(144, 24, 57, 33);
    QTest::newRow("Option2") << "Option2"
                             << "Frame2" << QRect(176, 16, 97, 25);
    QTest::newRow("Text6") << "Text6"
                           << "Picture3" << QRect(8, 8, 609, 185);
    QTest::newRow("Command10") << "Command10"
                               << "Picture3" << QRect(320, 200, 73, 25);
}

void LayoutTest::placesInTheirContainers() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QWidget& widget = control(form, name);
    QWidget* parent = widget.parentWidget();
    QCOMPARE(parent == &form ? QString() : parent->objectName(), container);
    auto* picture = qobject_cast<QFrame*>(parent);
    const int border = container == "Picture3" ? picture->frameWidth() : 0;
    QCOMPARE(widget.geometry().translated(-border, -border), geometry);
}

void LayoutTest::fontsFallBackToTheSameKindWithCyrillic_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("serif");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Label1, MS Serif") << "Label1" << true << 24.0 << true;
    QTest::newRow("Label2, Times New Roman") << "Label2" << true << 14.25 << false;
    QTest::newRow("R_0") << "R_0" << false << 13.5 << true;
    QTest::newRow("Command4") << "Command4" << false << 9.75 << true;
    QTest::newRow("Command9, default font") << "Command9" << false << 8.25 << false;
    QTest::newRow("Command10, default font") << "Command10" << false << 8.25 << false;
    QTest::newRow("Text6") << "Text6" << false << 12.0 << false;
    QTest::newRow("Label9_2") << "Label9_2" << false << 18.0 << true;
    QTest::newRow("Frame2") << "Frame2" << false << 9.75 << false;
}

void LayoutTest::fontsFallBackToTheSameKindWithCyrillic() {
    QFETCH(QString, name);
    QFETCH(bool, serif);
    QFETCH(double, points);
    QFETCH(bool, bold);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    const QFont font = control(form, name).font();
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    const QString face = QFontInfo(font).family();
    const QStringList sameKind =
        serif ? QStringList{"MS Serif", "Times New Roman", "Liberation Serif", "DejaVu Serif"}
              : QStringList{"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
    QVERIFY2(sameKind.contains(face), qPrintable(face));
    QVERIFY(QFontDatabase::writingSystems(face).contains(QFontDatabase::Cyrillic));
}

void LayoutTest::firstState() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QCOMPARE(stageDifferences(form, Stage::NotRegistered), QString());
    QVERIFY(!control(form, "Command6").isEnabled());
    QVERIFY(!control(form, "Picture3").isVisible());
    QVERIFY(control(form, "Label8").isVisible());
    QCOMPARE(answerCaptions(form), QStringList({"А", "Б", "В", "Г"}));
    QCOMPARE(answerColours(form), coloursWith(1, neutral));
    QVERIFY(control<QRadioButton>(form, "Option1").isChecked());
    QVERIFY(!control<QRadioButton>(form, "Option2").isChecked());
    QCOMPARE(counters(form), QStringList({"0", "0", "0", "3"}));
    for (const char* counter : {"Text1", "Text2", "Text3", "Text4"}) {
        QVERIFY(control<QLineEdit>(form, counter).isReadOnly());
    }
    QCOMPARE(control<QLineEdit>(form, "R_0").alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(pictureWidth(form), 0);
}

void LayoutTest::focusStartsInTheNameFieldAndTabFollowsTheDesign_data() {
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<QStringList>("visits");
    // Disabled and hidden controls are skipped: Command4, Command6, Command5, R_1 and, while it
    // is hidden, the results panel with its controls.
    QTest::newRow("as the window opens")
        << false << QStringList{"Command1", "Command2", "Picture1", "Text1",    "Text2", "Text3",
                                "Text4",    "Command3", "Option1",  "Command7", "R_0"};
    QTest::newRow("results panel open")
        << true << QStringList{"Command1", "Command2", "Picture1", "Text1",     "Text2",
                               "Text3",    "Text4",    "Command3", "Picture3",  "Command9",
                               "Text6",    "Option1",  "Command7", "Command10", "R_0"};
}

void LayoutTest::focusStartsInTheNameFieldAndTabFollowsTheDesign() {
    QFETCH(bool, panelOpen);
    QFETCH(QStringList, visits);
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), &control(form, "R_0"));
    QTest::keyClicks(QApplication::focusWidget(), "Ivanov");
    QCOMPARE(control<QLineEdit>(form, "R_0").text(), QStringLiteral("Ivanov"));
    if (panelOpen) {
        click(form, "Command2");
        click(form, "R_0");
    }

    QStringList visited;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, visits);
}

void LayoutTest::resultLineOverPanelOverPicture() {
    TrainerWindow form(setting_->folder.path(), &setting_->dialogs, setting_->clock);
    QVERIFY(showWindow(form));
    const QPoint pictureArea = centreOf(form, "Picture1");
    QCOMPARE(controlAt(form, pictureArea), QStringLiteral("Picture1"));
    click(form, "Command2");
    QCOMPARE(controlAt(form, pictureArea), QStringLiteral("Text6"));
    QCOMPARE(controlAt(form, centreOf(form, "Command10")), QStringLiteral("Command10"));
    for (const char* uncovered :
         {"Frame1", "Command4", "Command6", "Command2", "Label3", "Text1"}) {
        QCOMPARE(controlAt(form, centreOf(form, uncovered)), QString::fromLatin1(uncovered));
    }
    control(form, "R_1").setVisible(true);
    QCOMPARE(controlAt(form, centreOf(form, "R_1")), QStringLiteral("R_1"));
}

void LayoutTest::pictureBoxTakesThePictureSize_data() {
    QTest::addColumn<QString>("file");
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
    QVERIFY(window.openFirstQuestion());
    auto& picture = control<QLabel>(*window.form, "Picture1");
    QCOMPARE(picture.pixmap().size(), size);
    const int border = 2 * picture.frameWidth();
    QCOMPARE(picture.geometry(), QRect(QPoint(40, 120), size + QSize(border, border)));
}

void LayoutTest::largePictureCoversOnlyControlsBelowIt() {
    WindowWithPicture window("big.png");
    window.folder.writePicture("big.png", {700, 420});
    QVERIFY(window.openFirstQuestion());
    TrainerWindow& form = *window.form;
    QCOMPARE(controlAt(form, centreOf(form, "Command2")), QStringLiteral("Picture1"));
    QCOMPARE(controlAt(form, centreOf(form, "Label5")), QStringLiteral("Picture1"));
    for (const char* onTop : {"Command4", "Command6", "Frame1", "Text1", "Text4"}) {
        QCOMPARE(controlAt(form, centreOf(form, onTop)), QString::fromLatin1(onTop));
    }
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
