// Arbitrary bytes as an answer log a teacher may have edited: every answer read has values a
// trainer could have written, writes back to a line that reads as the same answer, every line
// left out has its place and a reason, and each question's figures hold together.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "quiz/class_results/question_statistics.h"
#include "quiz/journal/answer_log.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const quiz::AnswerLog log = quiz::parseAnswerLog(bytes);
    for (const quiz::AnsweredQuestion& answer : log.answers) {
        require(answer.place >= 1 && answer.right >= 1 && answer.right <= 4 && answer.chosen >= 1 &&
                    answer.chosen <= 4,
                "an answer has a place and options 1 to 4");
        require(std::isfinite(answer.seconds) && answer.seconds >= 0, "seconds are a time");
        require(!answer.pupil.empty() && !answer.picture.empty(), "a pupil and a picture");
        const std::string line = quiz::answerLogLine(answer);
        require(quiz::isValidUtf8(line), "a line of the log is UTF-8", line);
        const quiz::AnswerLog again = quiz::parseAnswerLog(line);
        require(again.answers.size() == 1 && again.skipped.empty(), "a line reads back", line);
        quiz::AnsweredQuestion back = again.answers[0];
        require(std::fabs(back.seconds - answer.seconds) <= 0.05 + 1e-9 * answer.seconds,
                "seconds read back to a tenth", line);
        back.seconds = answer.seconds;
        require(back == answer, "a line reads back as its answer", line);
    }
    for (const quiz::SkippedLogLine& skipped : log.skipped) {
        require(skipped.line >= 1 && !skipped.reason.empty(), "a line left out has its place");
        require(quiz::isValidUtf8(skipped.text), "a line left out is shown as text");
    }
    std::size_t asked = 0;
    for (const quiz::QuestionStatistics& q : quiz::questionStatistics(log.answers)) {
        asked += q.asked;
        require(
            q.right <= q.asked && q.chosen[0] + q.chosen[1] + q.chosen[2] + q.chosen[3] == q.asked,
            "each answer chose one option");
        require(!q.discrimination || std::fabs(*q.discrimination) <= 1, "a difference of shares");
    }
    require(asked == log.answers.size(), "every answer counts for one question");
    return 0;
}
