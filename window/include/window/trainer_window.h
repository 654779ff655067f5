#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/session/answer_recorder.h"
#include "quiz/session/clock.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/quiz.h"
#include "window/locale_clock.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace testolet {

class AnswerButton;
class Announcer;
class JournalKeeper;
class PictureBox;
class PicturePrefetch;
class WindowDialogs;

// The trainer's one window with its Quiz. Each control carries its design name as object name.
class TrainerWindow : public QWidget {
    Q_OBJECT
  public:
    // Builds the window in its design state and runs the start-up on the question file of
    // folder. A question file that cannot be loaded throws quiz::QuizError; no window is shown.
    // Without dialogs the window's own message boxes and prompt are used. Results the journal
    // cannot take wait in outboxFolder (by default in the pupil's data folder).
    explicit TrainerWindow(const std::filesystem::path& folder = ".",
                           quiz::Dialogs* dialogs = nullptr, quiz::Clock& clock = localeClock(),
                           const std::filesystem::path& outboxFolder = {});
    ~TrainerWindow() override;

    // Shows the window centred on its screen, the focus in the name field; a window too large
    // for the screen's available area to keep its title bar on it is placed at the area's
    // top-left corner instead.
    void showCentred();

    // Element k of the answer buttons, 1 to 4. Any other k is a fault of the calling code and
    // throws std::out_of_range.
    AnswerButton& answerButton(int k) const;

    void showInstructions();
    void showInformation();

  private:
    template <class Control>
    Control* control(const char* name) const;
    void wireEvents();
    // Answer keys, the focus kept on «Вопрос», and what a screen reader is told.
    void addKeyboardAndScreenReader();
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
    // Shows the question's picture: decoded ahead, or else read from its file now.
    void showQuestionPicture(const std::string& file, QImage decoded);
    // The path of a question's picture file in the set's folder.
    QString picturePath(const std::string& file) const;
    // Starts decoding the picture of the question after the current one, if there is one.
    void prefetchNextPicture();
    // Tells the answer log's recorder of the question shown, with its picture's hash when it
    // was worked out ahead, and otherwise reading the picture for it now.
    void recordQuestionShown(const std::string& picture, std::optional<std::string> pictureHash);
    void setCaptions(const std::array<std::string_view, 4>& captions);

    // The journal's writes, off the window's thread (trainer_window_journal.cpp).
    void startJournalKeeping();
    void keepResult(const std::string& recordLine,
                    const std::vector<quiz::AnsweredQuestion>& answers);
    void clearJournalOffThread();
    QString waitingEntriesText() const;

    // «Результаты» on a long journal: the read off the window's thread, its lines listed when
    // it is done (trainer_window_results.cpp). «Закрыть» and «Очистить» give up the reads in
    // flight: nothing of them goes into the list.
    bool listsJournalOffThread() const;
    void listJournalOffThread();
    void giveUpJournalReads();

    std::unique_ptr<WindowDialogs> ownDialogs_;
    quiz::Dialogs& dialogs_;
    quiz::Quiz quiz_;
    quiz::AnswerRecorder answers_;  // each asked question's outcome, for the answer log

    // Each control by its role; the comment gives its design name, which is its objectName.
    QLabel* titleLabel_;                          // Label1: the title of the question set
    QLineEdit* nameField_;                        // R(0), objectName R_0
    QPushButton* registerButton_;                 // Command1 "Регистрация"
    QPushButton* nextButton_;                     // Command4 "Вопрос" / "Оценка"
    QPushButton* revealButton_;                   // Command6 "Верный ответ"
    QPushButton* newTestButton_;                  // Command5 "Новый тест"
    QLineEdit* resultLine_;                       // R(1), objectName R_1
    PictureBox* questionPicture_;                 // Picture1
    QGroupBox* answerFrame_;                      // Frame1: holds the answer buttons
    std::array<AnswerButton*, 4> answerButtons_;  // Label9(1) to Label9(4), objectNames Label9_k
    QRadioButton* letterOption_;                  // Option1 "А Б В Г"
    QRadioButton* digitOption_;                   // Option2 "1 2 3 4"
    QLineEdit* givenCount_;                       // Text1: answers given
    QLineEdit* rightCount_;                       // Text2: right answers
    QLineEdit* wrongCount_;                       // Text3: wrong answers
    QLineEdit* totalCount_;                       // Text4: questions in the set, then planned
    QPushButton* resultsButton_;                  // Command2 "Результаты"
    QWidget* resultsPanel_;                       // Picture3: the results panel
    QPlainTextEdit* resultsText_;                 // Text6: the journal inside the panel
    QPushButton* closeResultsButton_;             // Command9 "Закрыть"
    QPushButton* clearJournalButton_;             // Command10 "Очистить"
    QPushButton* instructionsButton_;             // Command3 "Инструкция"
    QPushButton* informationButton_;              // Command7 "Информация"
    Announcer* announcer_ = nullptr;              // what a screen reader is told

    // Writes the journal off the window's thread and keeps on this computer what waits.
    std::unique_ptr<JournalKeeper> journalKeeper_;
    int journalReadsInFlight_ = 0;
    // Set when the reads in flight are given up; each read holds the one current at its start.
    std::shared_ptr<std::atomic<bool>> journalReadsGivenUp_;
    PicturePrefetch* prefetch_ = nullptr;  // the next question's picture, decoded ahead
};

}  // namespace testolet
