#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quiz/journal/journal.h"
#include "quiz/questions/question_file.h"
#include "quiz/session/clock.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/outcomes.h"
#include "quiz/session/random_source.h"
#include "quiz/text/error.h"

namespace quiz {

// The trainer's whole state: the question set, the order of the current test and its counters.
// The window calls each operation only in the stage of the test it belongs to.
class Quiz {
  public:
    explicit Quiz(Dialogs& dialogs, std::filesystem::path folder = ".",
                  Clock& clock = systemClock());

    // Reads the question file of the folder; returns its title.
    std::string loadQuestionFile();

    // Checks the name, asks for the number of questions and shuffles; false leaves all as it was.
    bool registerUser(const std::string& name);
    void shuffleOrder();

    // Makes the next question of the order current; returns its picture file name.
    std::string nextQuestion();
    AnswerResult submitAnswer(std::int16_t k);
    std::int16_t currentRightAnswer() const;

    TestResult finishTest(const std::string& name) const;
    void appendJournal(const std::string& recordLine);
    std::vector<std::string> readJournal() const;
    void clearJournal();
    void startNewTest();

    std::int16_t questionTotal() const { return questionTotal_; }
    std::int16_t plannedCount() const { return plannedCount_; }
    std::int16_t position() const { return position_; }
    std::int16_t rightCount() const { return rightCount_; }
    const std::string& pictureFile(std::int16_t k) const;
    std::int16_t rightAnswer(std::int16_t k) const;
    std::int16_t order(std::int16_t p) const;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path journalPath() const;
    std::filesystem::path questionFilePath() const;

  private:
    // The name checks of registration; a refusal is shown to the user.
    bool acceptsName(const std::string& name);
    // Asks for the number of questions until one from 1 to questionTotal is typed.
    std::int16_t askPlannedCount();

    static constexpr std::size_t kSlots = kMaxQuestions + 1;  // element 0 is never used

    Dialogs& dialogs_;
    std::filesystem::path folder_;
    Clock& clock_;
    RandomSource random_;

    std::array<std::string, kSlots> pictureFile_{};
    std::array<std::int16_t, kSlots> rightAnswer_{};
    std::array<std::int16_t, kSlots> order_{};
    std::int16_t position_ = 0;
    std::int16_t rightCount_ = 0;
    std::int16_t questionTotal_ = 0;
    std::int16_t plannedCount_ = 0;
};

}  // namespace quiz
