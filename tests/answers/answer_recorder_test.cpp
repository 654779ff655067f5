#include "quiz/session/answer_recorder.h"

#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testolet::testing::FixedClock;
using testolet::testing::TempFolder;

TEST(AnswerRecorder, EachAnsweredQuestionIsTimedAndMarkedAndTakesTheEntrysPupilDateAndTime) {
    TempFolder folder;
    folder.write("q01.png", "рисунок 1");
    FixedClock clock(100.0f, "20.12.2026", "10:00:00");
    AnswerRecorder recorder(clock);
    recorder.setTitle("Оптика");
    recorder.startTest();

    recorder.questionShown(1, folder.path(), "q01.png", 3);
    clock.seconds = 107.5f;
    recorder.answered(3);
    recorder.answered(1);  // a second click on a frame already closed changes nothing
    recorder.rightAnswerShown();

    clock.seconds = 86399.0f;  // the next question just before midnight, answered after it
    recorder.questionShown(2, folder.path(), "нет.png", 2);
    clock.seconds = 1.0f;
    recorder.answered(4);

    recorder.questionShown(3, folder.path(), "q01.png", 1);  // shown, never answered

    const std::string entry =
        "Ян Петров : вопросов - 2(верно -1) - оценка 3  (19.12.2024  9:05:07)";
    const std::vector<AnsweredQuestion> lines = recorder.answers(entry, "  Ян Петров");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (AnsweredQuestion{"19.12.2024", "9:05:07", "  Ян Петров", "Оптика", 1,
                                          "q01.png", contentHash("рисунок 1"), 3, 3, true, 7.5}));
    EXPECT_EQ(lines[1].pictureHash, "");
    EXPECT_EQ(lines[1].chosen, 4);
    EXPECT_FALSE(lines[1].revealed);
    EXPECT_NEAR(lines[1].seconds, 2.0, 0.01);

    // An entry that is no record line takes the clock's date and time.
    EXPECT_EQ(recorder.answers("не запись", "Ян")[0].date, "20.12.2026");

    recorder.startTest();
    EXPECT_TRUE(recorder.answers(entry, "Ян").empty());
}

}  // namespace
}  // namespace quiz
