#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testolet {
class TrainerWindow;
}

// Drives the real window as a pupil would: mouse clicks and moves go through the window system
// to whatever control lies under the pointer.
namespace testolet::testing {

// The control with that design name; throws when the window has none.
QWidget& control(QWidget& form, const QString& name);
template <class Control>
Control& control(QWidget& form, const QString& name) {
    return dynamic_cast<Control&>(control(form, name));
}

// Shows the window and waits until it is on screen.
bool showWindow(TrainerWindow& form);

void click(QWidget& form, const QString& name);
void moveOver(QWidget& form, const QString& name);
void moveTo(QWidget& form, QPoint point);
void typeInto(QWidget& form, const QString& name, const QString& text);

// The backgrounds of Label9_1 to Label9_4 as "#rrggbb".
QStringList answerColours(QWidget& form);
QStringList answerCaptions(QWidget& form);
// Text1 (answers given), Text2 (right), Text3 (wrong), Text4 (questions).
QStringList counters(QWidget& form);
// The width of the picture in Picture1, 0 when it shows none.
int pictureWidth(QWidget& form);

// The stages of a test as the handlers leave the controls.
enum class Stage {
    NotRegistered,
    Registered,
    Asking,
    AnsweredQuestionsLeft,
    AnsweredLast,
    Finished
};
// Every control state that differs from the stage, one per line; empty when all agree.
QString stageDifferences(QWidget& form, Stage stage);

inline const QString neutral = QStringLiteral("#ffe0c0");
inline const QString hovered = QStringLiteral("#ffffc0");
inline const QString green = QStringLiteral("#80ff80");
inline const QString red = QStringLiteral("#ff8080");

}  // namespace testolet::testing
