/*
 * Checks how the answers of a class are selected, ordered and gathered from several logs. The
 * first two tests run on the fixed list kAnswers, where place numbers the answers and so tells
 * which were picked and in what order. The last writes some of the same answers into archived and
 * current logs and reads the folder back.
 */
#include "quiz/class_results/class_answers.h"

#include <gtest/gtest.h>

#include "quiz/class_results/pupil_name.h"
#include "quiz/journal/journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::TempFolder;

// The right option is 1 in every answer made here, so chosen 1 is a right answer and anything else
// a wrong one. The members after chosen keep their defaults.
AnsweredQuestion answer(std::string pupil, std::string date, std::string time, int place,
                        int chosen) {
    return {std::move(date),
            std::move(time),
            std::move(pupil),
            "Физика",
            place,
            "q" + std::to_string(place) + ".png",
            "aa",
            1,
            chosen};
}

// Places 1 to 7 follow the list order, while the dates do not. Two spellings belong to one pupil,
// and the last answer has no readable date.
const std::vector<AnsweredQuestion> kAnswers = {
    answer("Иванов Пётр 9А", "01.12.2026", "9:00:00", 1, 2),
    answer("Иванов Пётр 9А", "01.12.2026", "9:00:00", 2, 1),
    answer("иванов петр 9 а", "05.12.2026", "8:00:00", 3, 4),
    answer("иванов петр 9 а", "05.12.2026", "8:00:00", 4, 3),
    answer("Сидорова Аня 9Б", "03.12.2026", "10:00:00", 5, 2),
    answer("Иванов Пётр 9А", "02.12.2026", "11:30:00", 6, 2),
    answer("Иванов Пётр 9А", "без даты", "—", 7, 3),
};

TEST(ClassAnswers, TheFilterOfThePupilTableSelectsAnswersByNameClassAndDate) {
    struct Case {
        RecordFilter filter;
        std::vector<int> places;
    };
    // An empty filter passes everything, the undated answer too, but a date bound shuts it out.
    // Both bounds are inclusive: 2 to 3 December keeps places 5 and 6, in list order and not by
    // date. Letter case and «ё» against «е» make no difference.
    const Case cases[] = {
        {{}, {1, 2, 3, 4, 5, 6, 7}},
        {{"ИВАНОВ", {}, {}}, {1, 2, 3, 4, 6, 7}},
        {{"9б", {}, {}}, {5}},
        {{"", CalendarDate{2026, 12, 2}, CalendarDate{2026, 12, 3}}, {5, 6}},
        {{"петр", CalendarDate{2026, 12, 4}, {}}, {3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> places;
        for (const AnsweredQuestion& a : filteredAnswers(kAnswers, c.filter)) {
            places.push_back(a.place);
        }
        EXPECT_EQ(places, c.places) << c.filter.text;
        std::vector<int> pointed;
        // The pointers lead into kAnswers, which outlives them; both functions must agree on the
        // same selection.
        for (const AnsweredQuestion* a : answersPassing(kAnswers, c.filter)) {
            pointed.push_back(a->place);
        }
        EXPECT_EQ(pointed, c.places) << c.filter.text;
    }
}

TEST(ClassAnswers, APupilsWrongAnswersUnderAnySpellingComeMostRecentFirst) {
    std::vector<int> places;
    // One spelling is given, and the answers under «иванов петр 9 а» must be found as well.
    for (const AnsweredQuestion& a : wrongAnswersOf(kAnswers, {"Иванов Пётр 9А"})) {
        places.push_back(a.place);
    }
    // 05.12 (both, the later line first), 02.12, 01.12; place 2 was right; undated last.
    EXPECT_EQ(places, (std::vector<int>{4, 3, 6, 1, 7}));
}

TEST(ClassAnswers, ArchivedLogsAreReadOldestFirstThenTheCurrentOne) {
    TempFolder folder;
    const std::string bom = "\xEF\xBB\xBF";
    fs::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    // As plain text «05.01.2027» sorts before «20.12.2026», so an order by file name would put
    // this newer log first. The places 1, 2, 3 below come out right only by date.
    folder.write(kJournalArchiveFolderName + "/Ответы до 05.01.2027 08-00-00.csv",
                 bom + answerLogHeader() + answerLogLine(kAnswers[1]));
    folder.write(kJournalArchiveFolderName + "/Ответы до 20.12.2026 08-00-00.csv",
                 bom + answerLogHeader() + answerLogLine(kAnswers[0]) + "испорчено\r\n");
    // An archived journal lies in the same folder and must not be taken for an answer log.
    folder.write(kJournalArchiveFolderName + "/Результаты до 20.12.2026 08-00-00.txt", "\"\"\r\n");
    folder.write(kAnswerLogFileName, bom + answerLogHeader() + answerLogLine(kAnswers[2]));
    const ClassAnswers read = readClassAnswers(folder.path());
    EXPECT_EQ(read.sources, (std::vector<std::string>{
                                "Архив журнала/Ответы до 20.12.2026 08-00-00.csv",
                                "Архив журнала/Ответы до 05.01.2027 08-00-00.csv", "Ответы.csv"}));
    ASSERT_EQ(read.answers.size(), 3u);
    EXPECT_EQ(read.answers[0].place, 1);
    EXPECT_EQ(read.answers[1].place, 2);
    EXPECT_EQ(read.answers[2].place, 3);
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0].source, "Архив журнала/Ответы до 20.12.2026 08-00-00.csv");
    EXPECT_EQ(read.skipped[0].line.line, 3u);
    EXPECT_TRUE(read.failures.empty());
    EXPECT_THROW(readClassAnswers(pathIn(folder.path(), "нет")), QuizError);
}

}  // namespace
}  // namespace quiz
