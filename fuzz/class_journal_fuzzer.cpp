// Arbitrary bytes as a journal or an archive, read for the teacher's view: every entry is a
// record or an other line with its place, the summary and the CSV files hold together, and
// each record line read back builds again to the same pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_name.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/class_results/results_csv.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    quiz::ClassJournal journal;
    quiz::readJournalText(quiz::decodeText(bytes), "Результаты.txt", journal);
    for (const quiz::TestRecord& record : journal.records) {
        require(quiz::isPlausibleRecord(record.pieces), "a record can be a graded test");
        require(record.line >= 1, "a record has its line");
        const auto again = quiz::parseRecordLine(quiz::recordLine(record.pieces));
        require(again && *again == record.pieces, "a record line builds back to its pieces",
                record.pieces.name);
    }
    for (const quiz::OtherLine& other : journal.others) {
        require(other.line >= 1, "an other line has its place");
    }
    std::size_t tests = 0;
    for (const quiz::PupilSummary& pupil : quiz::summarisePupils(journal.records)) {
        tests += pupil.tests.size();
        require(!pupil.tests.empty() && !pupil.variants.empty(), "a pupil has tests and a name");
        require(pupil.right <= pupil.questions, "no more right than asked");
        require(quiz::pupilWordsKey(pupil.name) == pupil.key,
                "the name shown is one of the pupil's");
    }
    require(tests == journal.records.size(), "every test belongs to one pupil");
    const auto pupils = quiz::summarisePupils(journal.records);
    require(quiz::isValidUtf8(quiz::pupilsCsv(pupils)), "the CSV file is UTF-8");
    require(quiz::isValidUtf8(quiz::testsCsv(journal.records, pupils)), "the CSV file is UTF-8");
    return 0;
}
