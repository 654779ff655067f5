#pragma once

#include <QString>
#include <map>

#include "fixed_clock.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "window/control_names.h"
#include "window_driver.h"

namespace testolet::testing {

// A question set "Механика" of three questions whose pictures tell them apart by their width:
// 100 pixels wide has right answer 1, 120 has 2, 140 has 3.
inline void writeThreeQuestions(QuestionFolder& folder) {
    folder.writeQuestions("Механика", {{"q1.png", 1}, {"q2.png", 2}, {"q3.png", 3}});
    folder.writePicture("q1.png", {100, 40});
    folder.writePicture("q2.png", {120, 40});
    folder.writePicture("q3.png", {140, 40});
}

// The right answer of the question on screen, read from its picture; 0 when none is shown.
inline int rightAnswerOnScreen(QWidget& form) {
    static const std::map<int, int> byWidth{{100, 1}, {120, 2}, {140, 3}};
    const auto found = byWidth.find(pictureWidth(form));
    return found == byWidth.end() ? 0 : found->second;
}

inline QString answerButtonName(int k) {
    return controls::answerButtons.at(k - 1);
}

// The four answer colours with element k (1 to 4) in the given colour, the rest neutral.
inline QStringList coloursWith(int k, const QString& colour) {
    QStringList colours{neutral, neutral, neutral, neutral};
    colours[k - 1] = colour;
    return colours;
}

}  // namespace testolet::testing

namespace testolet::testing {

// What every window under test needs, fresh for each test: a working folder holding the three
// questions, dialogs that answer from a script, and the clock that stands still.
struct Setting {
    QuestionFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock;

    Setting() { writeThreeQuestions(folder); }
};

}  // namespace testolet::testing
