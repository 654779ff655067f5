#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quiz/journal/answer_log.h"
#include "quiz/session/clock.h"

namespace quiz {

// The pictureContentHash of a question's picture in the set's folder, as the answer log records
// it: empty when the file cannot be read or its name is one the system cannot take.
std::string shownPictureHash(const std::filesystem::path& folder, const std::string& picture);

// What the pupil did with each question of the running test, for the answer log: told of each
// step by the trainer as it happens, it times the answers by the clock.
class AnswerRecorder {
  public:
    explicit AnswerRecorder(Clock& clock) : clock_(clock) {}

    void setTitle(std::string title) { title_ = std::move(title); }
    // A new test: what the last one recorded is forgotten.
    void startTest() { answers_.clear(); }
    // The question at place is shown: its picture (read for its hash) and right answer.
    void questionShown(int place, const std::filesystem::path& folder, const std::string& picture,
                       int right);
    // The same, with the picture's shownPictureHash already worked out from its file as it is.
    void questionShown(int place, const std::string& picture, int right, std::string pictureHash);
    // The pupil chose an answer to the question shown last.
    void answered(int chosen);
    // «Верный ответ» was pressed for the question answered last.
    void rightAnswerShown();

    // The answers of the test as lines of the log; the pupil, date and time are those of the
    // test's journal entry, or the clock's when the entry is no record line.
    std::vector<AnsweredQuestion> answers(const std::string& recordLine,
                                          const std::string& typedName) const;

  private:
    Clock& clock_;
    std::string title_;
    std::vector<AnsweredQuestion> answers_;  // the last one may still await its answer
    float shownAt_ = 0;
};

}  // namespace quiz
