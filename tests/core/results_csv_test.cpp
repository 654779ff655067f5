// The spreadsheet files: the exact bytes (mark, separators, quoting, dates) and the refusal to
// overwrite a journal.
#include <gtest/gtest.h>

#include <string>

#include "quiz/class_results/results_csv.h"
#include "quiz/text/csv_text.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

// The date text goes into the record twice, as written and as parsed. It is therefore copied into
// the pieces, not moved, because parseDateText still needs it afterwards. The time is the same for
// all records made here.
TestRecord test(std::string name, int given, int right, std::optional<std::int16_t> grade,
                std::string date, int line) {
    TestRecord record;
    record.pieces = {std::move(name),
                     static_cast<std::int16_t>(given),
                     static_cast<std::int16_t>(right),
                     grade,
                     date,
                     "9:05:07"};
    record.date = parseDateText(date);
    record.source = "Результаты.txt";
    record.line = line;
    return record;
}

// The first two names differ just in letter case and spaces and must merge into one pupil, though
// their dates are written in different forms. The third combines a name that starts like a formula
// with a date that cannot be read.
const std::vector<TestRecord> kRecords = {
    test("Орлова \"Малышка\"; 10В", 10, 7, 4, "1.12.2026", 2),
    test(" орлова \"малышка\"; 10 в", 3, 2, 3, "2026-12-02", 3),
    test("=СУММ(A1)", 4, 4, 5, "вчера", 4),
};

TEST(ResultsCsv, NoTextFromTheJournalBecomesAFormula) {
    std::vector<TestRecord> records = {test("Ким", 4, 4, 5, "=1+1", 1)};
    records[0].pieces.time = "@SUM(A1)";
    // A leading apostrophe makes a spreadsheet take the field as text. The searched piece begins
    // with a semicolon, so it also shows that nothing stands before the apostrophe in the date
    // field.
    EXPECT_NE(testsCsv(records, summarisePupils(records))
                  .find(";'=1+1;'@SUM(A1);4;4;100,0;5;Результаты.txt;1\r\n"),
              std::string::npos);
}

// The two spellings of Орлова are typed once each: the later one names the pupil.
TEST(ResultsCsv, OneRowPerPupil) {
    // The merged pupil has 10 + 3 = 13 questions and 7 + 2 = 9 right, so the share is 9 / 13 =
    // 69,2 and not the mean of the two tests' shares. Grades 4 and 3 average 3,50, and the last
    // grade is the 3 of 2 December. The unreadable date leaves both date fields of the other pupil
    // empty.
    const std::string expected =
        "\xEF\xBB\xBF"
        "Ученик;Класс;Варианты имени;Тестов;Вопросов;Верно;Верно, %;Средняя оценка;"
        "Последняя оценка;Первый тест;Последний тест\r\n"
        "\" орлова \"\"малышка\"\"; 10 в\";10В;"
        "\" орлова \"\"малышка\"\"; 10 в | Орлова \"\"Малышка\"\"; 10В\";2;13;9;69,2;3,50;3;"
        "01.12.2026;02.12.2026\r\n"
        "'=СУММ(A1);;'=СУММ(A1);1;4;4;100,0;5,00;5;;\r\n";
    EXPECT_EQ(pupilsCsv(summarisePupils(kRecords)), expected);
}

TEST(ResultsCsv, OneRowPerTest) {
    // The first column carries the pupil's chosen spelling, the second the name as that record has
    // it. A date that was read is written as day, month, year; "вчера" was not, so its own text is
    // kept.
    const std::string expected =
        "\xEF\xBB\xBF"
        "Ученик;Имя в журнале;Класс;Дата;Время;Вопросов;Верно;Верно, %;Оценка;Файл;Строка\r\n"
        "\" орлова \"\"малышка\"\"; 10 в\";\"Орлова \"\"Малышка\"\"; 10В\";10В;01.12.2026;9:05:07;"
        "10;7;70,0;4;Результаты.txt;2\r\n"
        "\" орлова \"\"малышка\"\"; 10 в\";\" орлова \"\"малышка\"\"; 10 в\";10В;02.12.2026;"
        "9:05:07;3;2;66,7;3;Результаты.txt;3\r\n"
        "'=СУММ(A1);'=СУММ(A1);;вчера;9:05:07;4;4;100,0;5;Результаты.txt;4\r\n";
    EXPECT_EQ(testsCsv(kRecords, summarisePupils(kRecords)), expected);
}

TEST(ResultsCsv, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csvField("Иванов Пётр"), "Иванов Пётр");
    // The separator is the semicolon, so a comma needs no quotes. A lone quote mark becomes four:
    // one doubled inside the enclosing pair.
    EXPECT_EQ(csvField("a,b"), "a,b");
    EXPECT_EQ(csvField("a;b"), "\"a;b\"");
    EXPECT_EQ(csvField("a\r\nb"), "\"a\r\nb\"");
    EXPECT_EQ(csvField(" a"), "\" a\"");
    EXPECT_EQ(csvField("\""), "\"\"\"\"");
}

TEST(ResultsCsv, RefusesToWriteOverTheJournalOrAnArchive) {
    testolet::testing::TempFolder folder;
    folder.write("Результаты.txt", "\"\"\r\n");
    std::filesystem::create_directory(pathIn(folder.path(), kJournalArchiveFolderName));
    folder.write(kJournalArchiveFolderName + "/a.txt", "\"\"\r\n");
    EXPECT_THROW(writeCsvFile(pathIn(folder.path(), "Результаты.txt"), "x", folder.path()),
                 QuizError);
    EXPECT_THROW(writeCsvFile(pathIn(folder.path(), kJournalArchiveFolderName + "/a.txt"), "x",
                              folder.path()),
                 QuizError);
    // An exception alone would not show that the journal was left as it was, so its bytes are read
    // again.
    EXPECT_EQ(folder.read("Результаты.txt"), "\"\"\r\n");
    writeCsvFile(pathIn(folder.path(), "класс.csv"), "ок", folder.path());
    EXPECT_EQ(folder.read("класс.csv"), "ок");
    // A plain try block is used because the kind and the text of the error are checked too;
    // without the explicit failure a write that did not throw would pass unnoticed.
    try {
        writeCsvFile(pathIn(folder.path(), "нет/класс.csv"), "ок", folder.path());
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileNotWritable);
        EXPECT_NE(std::string(error.what()).find("класс.csv"), std::string::npos);
    }
}

}  // namespace
}  // namespace quiz
