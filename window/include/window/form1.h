#pragma once

#include <QWidget>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "quiz/clock.h"
#include "quiz/dialogs.h"
#include "quiz/quiz.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace testolet {

class AnswerButton;
class PictureBox;
class WindowDialogs;

// The trainer's one window with its Quiz. Each control carries its design name as object name.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the window in its design state and runs the start-up on the question file of
    // folder. A question file that cannot be loaded throws quiz::QuizError; no window is shown.
    // Without dialogs the window's own message boxes and prompt are used.
    explicit Form1(const std::filesystem::path& folder = ".", quiz::Dialogs* dialogs = nullptr,
                   quiz::Clock& clock = quiz::systemClock());
    ~Form1() override;

    // Shows the window centred on its screen, the focus in the name field.
    void showCentred();

    // Element k of the answer buttons, 1 to 4; any other k throws QuizError SubscriptOutOfRange.
    AnswerButton& answerButton(int k) const;

    void showInstructions();
    void showInformation();

  private:
    template <class Control>
    Control* control(const char* name) const;
    void wireEvents();
    template <class Handler>
    void guarded(Handler&& handler);
    void reportFailure(const std::exception& failure);

    // The handlers of the window's events, each the steps of its behaviour in order.
    void startUp();
    void registration();
    void nextQuestionOrGrading();
    void nextQuestion();
    void grading();
    void answer(int k);
    void hover(int k);
    void showRightAnswer();
    void newTest();
    void openResults();
    void closeResults();
    void clearJournal();
    void letterCaptions();
    void digitCaptions();

    void paintAllAnswers(const QColor& colour);
    void showQuestionPicture(const std::string& file);
    void setCaptions(const std::array<std::string_view, 4>& captions);

    std::unique_ptr<WindowDialogs> ownDialogs_;
    quiz::Dialogs& dialogs_;
    quiz::Quiz quiz_;

    QLabel* label1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    QPushButton* command4_;
    QPushButton* command5_;
    QPushButton* command6_;
    QPushButton* command7_;
    QPushButton* command9_;
    QPushButton* command10_;
    QLineEdit* r0_;
    QLineEdit* r1_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QLineEdit* text4_;
    QPlainTextEdit* text6_;
    PictureBox* picture1_;
    QWidget* picture3_;
    QGroupBox* frame1_;
    QRadioButton* option1_;
    QRadioButton* option2_;
    std::array<AnswerButton*, 4> label9_;
};

}  // namespace testolet
