// The dates and times of record lines read back as the trainer's clock wrote them, and every
// line that only looks like a record kept apart with the reason.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/session/clock.h"
#include "quiz/text/record_moment.h"

namespace quiz {
namespace {

std::string recordEntry(const std::string& date, const std::string& time) {
    return "\"Ян : вопросов - 4(верно -3) - оценка 4  (" + date + "  " + time + ")\"\r\n";
}

// The texts the clock writes without a regional setting, for every day of two years and
// every hour, minute and second, come back as the day and time they were written for.
TEST(RecordMoments, TheDigitsOnlyClockIsReadBackEveryDayAndHour) {
    using namespace std::chrono;
    std::string text;
    std::vector<std::pair<CalendarDate, int>> written;
    const sys_days first = year(2026) / January / 1;
    for (int n = 0; n < 730; ++n) {
        const year_month_day day{first + days(n)};
        std::tm moment{};
        moment.tm_year = static_cast<int>(day.year()) - 1900;
        moment.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
        moment.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
        moment.tm_hour = n % 24;
        moment.tm_min = (n * 7) % 60;
        moment.tm_sec = (n * 13) % 60;
        text += recordEntry(digitsOnlyDate(moment), digitsOnlyTime(moment));
        written.push_back({{moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday},
                           moment.tm_hour * 3600 + moment.tm_min * 60 + moment.tm_sec});
    }
    ClassJournal journal;
    readJournalText(text, "Результаты.txt", journal);
    ASSERT_EQ(journal.records.size(), written.size());
    EXPECT_TRUE(journal.others.empty());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(journal.records[i].date, written[i].first) << i;
        EXPECT_EQ(journal.records[i].seconds, written[i].second) << i;
    }
}

// A date whose order is not in its text is read in the order the other dates written alike
// show: the day first in one file, the month first in another, in time order where every
// day is at most 12.
TEST(RecordMoments, TheOrderOfAmbiguousDatesIsLearntFromTheDatesWrittenAlike) {
    struct Case {
        const char* what;
        std::vector<DateQuery> queries;
        std::vector<CalendarDate> dates;
    };
    const std::vector<Case> cases = {
        {"a later day beyond 12 puts the day first",
         {{"05/01/2027"}, {"20/01/2027"}},
         {{2027, 1, 5}, {2027, 1, 20}}},
        {"a later day beyond 12 puts the month first",
         {{"05/01/2027"}, {"05/20/2027"}},
         {{2027, 5, 1}, {2027, 5, 20}}},
        {"a 12-hour clock puts the month first", {{"1/5/27", true}}, {{2027, 1, 5}}},
        {"days in time order, month first",
         {{"1/5/27"}, {"1/9/27"}, {"2/3/27"}},
         {{2027, 1, 5}, {2027, 1, 9}, {2027, 2, 3}}},
        {"days in time order, two-digit year first",
         {{"26/11/05"}, {"26/11/30"}, {"26/12/07"}},
         {{2026, 11, 5}, {2026, 11, 30}, {2026, 12, 7}}},
        {"spaces and words of the setting",
         {{"5. 1. 2027."}, {"5.01.27 г."}, {"2027. 01. 05."}},
         {{2027, 1, 5}, {2027, 1, 5}, {2027, 1, 5}}},
    };
    for (const Case& c : cases) {
        const std::vector<DateReading> readings = readDateTexts(c.queries);
        ASSERT_EQ(readings.size(), c.dates.size()) << c.what;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            EXPECT_EQ(readings[i].kind, DateReading::Kind::Read) << c.what << " " << i;
            EXPECT_EQ(readings[i].date, c.dates[i]) << c.what << " " << i;
        }
    }
}

TEST(RecordMoments, TimesOfTwelveAndTwentyFourHourClocks) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"9:05:07", 9 * 3600 + 307},
        {"09:05:07 PM", 21 * 3600 + 307},
        {"12:05:07 AM", 307},
        {"12:05:07 PM", 12 * 3600 + 307},
        {"PM 9:05:07", 21 * 3600 + 307},
        {"9:05:07 P.\xC2\xA0M.", 21 * 3600 + 307},
        {"9:05:07 E PASDITES,", 21 * 3600 + 307},
        {"kl. 21:05:07", 21 * 3600 + 307},
        {"21.05.07", 21 * 3600 + 307},
        {"21:05:07 ч.", 21 * 3600 + 307},
        {"21 h 05 min 07 s", 21 * 3600 + 307},
        {"25:44:07", std::nullopt},
        {"13:05:07 PM", std::nullopt},
        {"9:60:07", std::nullopt},
        {"9:05", std::nullopt},
        // A third colon in the digits-only form's length: read by the general form, not past
        // the three parts of the digits-only one.
        {"12:0::45", 12 * 3600 + 45},
        {"9:05:07 лишнее", std::nullopt},
        {"9 05 07", std::nullopt},
    };
    for (const auto& [text, seconds] : cases) {
        const TimeReading reading = readTimeText(text);
        EXPECT_EQ(
            reading.kind == TimeReading::Kind::Read ? std::optional(reading.seconds) : std::nullopt,
            seconds)
            << text;
    }
    EXPECT_EQ(readTimeText("25:44:07").kind, TimeReading::Kind::Impossible);
    EXPECT_EQ(readTimeText("вчера").kind, TimeReading::Kind::Unreadable);
}

// None of these is a record: each stays a line of its own with the reason, and the good
// record around them is read.
TEST(RecordMoments, LinesThatOnlyLookLikeRecordsSayWhy) {
    const std::string good = recordEntry("20.12.2026", "9:05:07");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {recordEntry("31.02.2026", "9:05:07"), "дата «31.02.2026» невозможна"},
        {recordEntry("20.12.2026", "25:44:07"), "время «25:44:07» невозможно"},
        {recordEntry("вчера", "9:05:07"), "дата «вчера» не читается"},
        {recordEntry("20.12.2026", "утром"), "время «утром» не читается"},
        {"\"Ян : вопросов - 4(верно -3) - оценка 4  (20.12.2026  9:05:07)\" лишнее\r\n",
         "после записи стоит лишний текст «лишнее»"},
        {"\"Ян : вопросов - 4(верно -5) - оценка 4  (20.12.2026  9:05:07)\"\r\n",
         "верных ответов 5 из 4 вопросов"},
        {"\"Ян : вопросов - 4(верно -3) - оценка 7  (20.12.2026  9:05:07)\"\r\n",
         "оценка 7: бывает от 2 до 5"},
        {"\"\"\r\n", "пустая запись: так журнал начинается после очистки"},
        {"исправлено учителем\r\n", "не запись о тесте"},
    };
    for (const auto& [line, reason] : cases) {
        ClassJournal journal;
        readJournalText(good + line + good, "Результаты.txt", journal);
        EXPECT_EQ(journal.records.size(), 2u) << line;
        ASSERT_EQ(journal.others.size(), 1u) << line;
        EXPECT_EQ(journal.others[0].line, 2) << line;
        EXPECT_EQ(journal.others[0].text + "\r\n", line);
        EXPECT_TRUE(journal.others[0].reason.starts_with(reason)) << journal.others[0].reason;
    }
}

}  // namespace
}  // namespace quiz
