/*
 * Collects one entry per question shown in a test and turns the answered ones into answer log
 * lines. The last entry of answers_ is the question on screen: questionShown adds it, answered
 * fills in choice and time, rightAnswerShown marks it, so the calls must come in that order. A
 * chosen value of 0 means not answered yet.
 */
#include "quiz/session/answer_recorder.h"

#include "quiz/session/grading.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

constexpr float kSecondsPerDay = 24 * 3600;

}  // namespace

std::string shownPictureHash(const std::filesystem::path& folder, const std::string& picture) {
    try {
        return pictureContentHash(pathIn(folder, picture));
    } catch (const std::exception&) {
        return {};  // a name the system cannot take: the question is logged without a hash
    }
}

void AnswerRecorder::questionShown(int place, const std::filesystem::path& folder,
                                   const std::string& picture, int right) {
    questionShown(place, picture, right, shownPictureHash(folder, picture));
}

void AnswerRecorder::questionShown(int place, const std::string& picture, int right,
                                   std::string pictureHash) {
    AnsweredQuestion answer;
    answer.place = place;
    answer.picture = picture;
    answer.right = right;
    answer.title = title_;
    answer.pictureHash = std::move(pictureHash);
    answers_.push_back(std::move(answer));
    // Read last, so the time spent hashing the picture in the other overload is not counted as the
    // pupil's.
    shownAt_ = clock_.secondsSinceMidnight();
}

void AnswerRecorder::answered(int chosen) {
    // The first answer stands: a later call for the same question changes neither the choice nor
    // the time.
    if (answers_.empty() || answers_.back().chosen != 0) {
        return;
    }
    float seconds = clock_.secondsSinceMidnight() - shownAt_;
    if (seconds < 0) {
        // Shown at 86390 and answered at 5 gives -86385, and adding 86400 makes it 15 seconds.
        seconds += kSecondsPerDay;  // answered after midnight
    }
    answers_.back().chosen = chosen;
    answers_.back().seconds = seconds;
}

void AnswerRecorder::rightAnswerShown() {
    if (!answers_.empty() && answers_.back().chosen != 0) {
        answers_.back().revealed = true;
    }
}

std::vector<AnsweredQuestion> AnswerRecorder::answers(const std::string& recordLine,
                                                      const std::string& typedName) const {
    const auto pieces = parseRecordLine(recordLine);
    std::vector<AnsweredQuestion> lines;
    for (const AnsweredQuestion& recorded : answers_) {
        if (recorded.chosen == 0) {
            continue;  // shown, never answered
        }
        AnsweredQuestion line = recorded;
        line.pupil = typedName;
        // Date and time come from the journal's record line, so both files carry the same stamp;
        // the clock serves only when that line does not parse.
        line.date = pieces ? pieces->date : clock_.dateText();
        line.time = pieces ? pieces->time : clock_.timeText();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace quiz
