#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <filesystem>

#include "quiz/session/outcomes.h"

class QWidget;

namespace testolet {

class AnswerButton;
class Announcement;

// Tells a screen reader what the window shows only in colours and in controls that never take
// the focus: the outcome of each answer with the counters, the right answer on request and the
// grade are announced, the answered button's accessible description says "верно" or "неверно"
// (the right one's "верный ответ" once it is shown), and the question picture's description is
// read from the text file beside the picture.
class Announcer : public QObject {
    Q_OBJECT
  public:
    Announcer(QWidget& window, const std::array<AnswerButton*, 4>& buttons, QWidget& picture);

    // A new question: the answer buttons say nothing; the picture is described by its file.
    void questionShown(const std::filesystem::path& picture);
    void answersCleared();
    void answered(int k, const quiz::AnswerResult& result, std::int16_t planned);
    void rightAnswerShown(int k);
    void graded(const quiz::TestResult& result, std::int16_t right, std::int16_t planned);

  private:
    AnswerButton& button(int k) const;

    std::array<AnswerButton*, 4> buttons_;
    QWidget& picture_;
    Announcement* announcement_;
};

}  // namespace testolet
