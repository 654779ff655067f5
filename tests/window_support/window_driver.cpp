/*
 * Finds controls of the trainer window by object name, sends them mouse and key events, and reads
 * their state back as plain strings and numbers. Lookups go through one function that throws, so a
 * misspelt name ends the test with a message instead of a null pointer. Mouse events are sent to
 * the native window at a point inside the control, while typed text is sent straight to the
 * widget. The window has to be shown before the mouse functions are used. A table of expected
 * states lets a test check a whole stage of the window in one call.
 */
#include "window_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "window/control_names.h"
#include "window/trainer_window.h"

namespace testolet::testing {
namespace {

// The centre is mapped through the parents up to the form, because the mouse events are addressed
// to the form's native window and not to the widget.
QPoint centreInWindow(QWidget& form, QWidget& widget) {
    return widget.mapTo(&form, widget.rect().center());
}

// One row per Stage: the state expected of the controls that stageDifferences compares.
struct StageRow {
    Stage stage;
    bool command1;
    bool command4;
    const char* command4Caption;
    bool command5;
    bool command6;
    bool frame1;
    bool nameEditable;
    bool resultLineVisible;
};

// clang-format off
constexpr std::array<StageRow, 6> kStages{{
//   stage                          Cmd1   Cmd4   caption   Cmd5   Cmd6   Frame1 R(0)   R(1)
    {Stage::NotRegistered,          true,  false, "Вопрос", false, false, false, true,  false},
    {Stage::Registered,             false, true,  "Вопрос", false, false, false, false, false},
    {Stage::Asking,                 false, false, "Вопрос", false, false, true,  false, false},
    {Stage::AnsweredQuestionsLeft,  false, true,  "Вопрос", false, true,  false, false, false},
    {Stage::AnsweredLast,           false, true,  "Оценка", false, true,  false, false, false},
    {Stage::Finished,               false, false, "Оценка", true,  false, false, false, true},
}};
// clang-format on

void expect(QString& differences, const QString& what, bool actual, bool expected) {
    // Adds the actual value, not the expected one: a button that should be enabled but is not
    // gives "Command1 enabled is false".
    if (actual != expected) {
        differences += QStringLiteral("%1 is %2\n").arg(what, actual ? "true" : "false");
    }
}

}  // namespace

QWidget& control(QWidget& form, const QString& name) {
    auto* found = form.findChild<QWidget*>(name);
    if (!found) {
        throw std::runtime_error("no control " + name.toStdString());
    }
    return *found;
}

bool showWindow(TrainerWindow& form) {
    form.showCentred();
    // False means that the wait timed out. The native window that click and moveTo address through
    // windowHandle() does not exist before the window is shown.
    return QTest::qWaitForWindowExposed(&form);
}

void click(QWidget& form, const QString& name) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      centreInWindow(form, control(form, name)));
}

void moveOver(QWidget& form, const QString& name) {
    moveTo(form, centreInWindow(form, control(form, name)));
}

void moveTo(QWidget& form, QPoint point) {
    QTest::mouseMove(form.windowHandle(), point);
}

// Types as a keyboard would, Cyrillic letters included (key clicks of QTest know only ASCII).
void typeInto(QWidget& form, const QString& name, const QString& text) {
    // Events go directly to the named widget, so it receives the text whether or not it has the
    // keyboard focus.
    QWidget& target = control(form, name);
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(&target, &press);
        QApplication::sendEvent(&target, &release);
    }
}

QStringList answerColours(QWidget& form) {
    QStringList colours;
    for (int k = 1; k <= 4; ++k) {
        // QColor::name() gives lower-case "#rrggbb", the same form as neutral, hovered, green and
        // red, so tests can compare the strings directly.
        colours << control(form, controls::answerButtons.at(k - 1))
                       .palette()
                       .color(QPalette::Window)
                       .name();
    }
    return colours;
}

QStringList answerCaptions(QWidget& form) {
    QStringList captions;
    for (int k = 1; k <= 4; ++k) {
        captions << control<QLabel>(form, controls::answerButtons.at(k - 1)).text();
    }
    return captions;
}

QStringList counters(QWidget& form) {
    QStringList texts;
    for (const char* name :
         {controls::givenCount, controls::rightCount, controls::wrongCount, controls::totalCount}) {
        // The typed control() casts by reference, so a control of another class throws
        // std::bad_cast here.
        texts << control<QLineEdit>(form, name).text();
    }
    return texts;
}

int pictureWidth(QWidget& form) {
    return control<QLabel>(form, controls::questionPicture).pixmap().width();
}

QString stageDifferences(QWidget& form, Stage stage) {
    // The result is dereferenced unchecked, which holds while kStages has a row for each Stage. A
    // new stage needs its row in the table too.
    const StageRow& row = *std::find_if(kStages.begin(), kStages.end(),
                                        [stage](const StageRow& r) { return r.stage == stage; });
    QString differences;
    expect(differences, "Command1 enabled", control(form, controls::registerButton).isEnabled(),
           row.command1);
    expect(differences, "Command4 enabled", control(form, controls::nextButton).isEnabled(),
           row.command4);
    const QString caption = control<QAbstractButton>(form, controls::nextButton).text();
    if (caption != QString::fromUtf8(row.command4Caption)) {
        differences += "Command4 reads " + caption + "\n";
    }
    expect(differences, "Command5 enabled", control(form, controls::newTestButton).isEnabled(),
           row.command5);
    expect(differences, "Command6 enabled", control(form, controls::revealButton).isEnabled(),
           row.command6);
    expect(differences, "Frame1 enabled", control(form, controls::answerFrame).isEnabled(),
           row.frame1);
    expect(differences, "R_0 editable", !control<QLineEdit>(form, controls::nameField).isReadOnly(),
           row.nameEditable);
    // isVisibleTo asks whether the line would show if the form were shown, so the answer does not
    // depend on the form being on screen.
    expect(differences, "R_1 visible", control(form, controls::resultLine).isVisibleTo(&form),
           row.resultLineVisible);
    return differences;
}

}  // namespace testolet::testing
