// A class of trainers over the core, for the many-process journal tests:
//   journal_trainers append FOLDER WRITER COUNT   COUNT graded tests of one pupil, one by one
//   journal_trainers clear FOLDER TIMES TOTAL DONE_FILE
//                                                 «Очистить» TIMES times, spread over a run of
//                                                 TOTAL results (at once after DONE_FILE appears)
//   journal_trainers tally FOLDER WRITERS COUNT   every result exactly once in the journal and
//                                                 its archives, no entry torn, and each of its
//                                                 answers once in the answer logs, no line torn;
//                                                 prints the figures
//   journal_trainers keep FOLDER WRITER COUNT OUTBOX
//                                                 as append, each result and its answers kept
//                                                 in the outbox first, as the window does; what
//                                                 waits at the end is tried again for a while
//   journal_trainers deliver FOLDER OUTBOX        writes what waits in the outbox; fails when
//                                                 something still waits
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "quiz/journal/outbox.h"
#include "quiz/session/quiz.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

namespace fs = std::filesystem;

namespace {

std::string resultOf(int writer, int i) {
    return "Ученик " + std::to_string(writer) + "-" + std::to_string(i) + " : вопросов - " +
           std::to_string(i % 100 + 1) + "(верно -" + std::to_string(i % 100 + 1) +
           ") - оценка 5  (20.12.2026  9:05:07)";
}

constexpr int kAnswersPerResult = 3;

// The answers of a result, each line telling whose it is.
std::vector<quiz::AnsweredQuestion> answersOf(int writer, int i) {
    std::vector<quiz::AnsweredQuestion> answers;
    for (int place = 1; place <= kAnswersPerResult; ++place) {
        answers.push_back({"20.12.2026", "9:05:07",
                           "Ученик " + std::to_string(writer) + "-" + std::to_string(i), "Набор",
                           place, "q" + std::to_string(place) + ".png", "00ff", place, place});
    }
    return answers;
}

// A pupil's tests follow each other at once: the next result comes 50 to 150 ms after the
// last one was written, thousands of times sooner than any pupil finishes a test, so twelve
// trainers keep the lock on a share busy about half of the time. On a loaded machine a
// trainer may wait out its whole lock time behind the others and rightly report the journal
// as busy; the window then keeps the result and writes it later, and so does this trainer, so
// that what the test counts is what reached the files, not how long the lock was held.
int append(const fs::path& journal, int writer, int count) {
    std::minstd_rand pause(static_cast<unsigned>(writer) + 1);
    int busy = 0;
    for (int i = 0; i < count; ++i) {
        for (;;) {
            try {
                quiz::appendGradedTest(journal.parent_path(), resultOf(writer, i),
                                       answersOf(writer, i));
                break;
            } catch (const quiz::QuizError& failure) {
                if (failure.kind() != quiz::ErrorKind::JournalNotWritable || ++busy > 20) {
                    throw;
                }
                std::cout << "trainer " << writer << ": " << failure.what() << " Again.\n";
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + pause() % 101));
    }
    return 0;
}

// A pupil's tests kept as the window keeps them: in the outbox, then written with whatever
// waits before them. The share may be gone meanwhile; what waits at the end is tried again
// every half second for up to 30 s.
int keep(const fs::path& folder, int writer, int count, const fs::path& outboxFolder) {
    const quiz::Outbox outbox(outboxFolder, folder);
    std::minstd_rand pause(static_cast<unsigned>(writer) + 1);
    int waited = 0;
    for (int i = 0; i < count; ++i) {
        const quiz::OutboxEntry entry =
            quiz::outboxEntryFor(resultOf(writer, i), answersOf(writer, i));
        outbox.add(entry);
        waited += quiz::deliverOutbox(outbox, entry.id).freshWritten ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + pause() % 101));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (quiz::deliverOutbox(outbox).waiting > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::cout << "trainer " << writer << ": " << waited << " results waited\n";
    return 0;
}

int deliver(const fs::path& folder, const fs::path& outboxFolder) {
    const quiz::OutboxDelivery delivery = quiz::deliverOutbox({outboxFolder, folder});
    if (delivery.waiting > 0) {
        std::cerr << delivery.waiting << " results still wait: " << delivery.failure << "\n";
        return 1;
    }
    return 0;
}

int clear(const fs::path& journal, int times, int total, const fs::path& doneFile) {
    const std::size_t every = static_cast<std::size_t>(total / (times + 1));
    for (int cleared = 0; cleared < times;) {
        std::error_code ignored;
        if (fs::exists(doneFile, ignored) || quiz::readJournalFile(journal).size() >= every) {
            quiz::clearJournalFile(journal);
            ++cleared;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return 0;
}

// Lines of a file: each must be a whole entry, "" or one result.
struct Tally {
    std::map<std::string, int> seen;
    int torn = 0;
    int files = 0;
};

void count(const fs::path& file, Tally& tally) {
    static const std::regex whole(
        "\"(Ученик \\d+-\\d+ : вопросов - \\d+\\(верно -\\d+\\) - оценка 5  \\(20\\.12\\.2026  "
        "9:05:07\\))?\"");
    const std::string text = quiz::decodeText(quiz::readFileBytes(file, file.string()));
    ++tally.files;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        std::smatch match;
        if (end == std::string::npos || !std::regex_match(line, match, whole)) {
            ++tally.torn;
            std::cout << "torn in " << file.filename() << ": " << line << "\n";
        } else if (match[1].matched) {
            ++tally.seen[match[1].str()];
        }
        start = end == std::string::npos ? text.size() : end + 2;
    }
}

// Every file of the answer log: the byte-order mark and the header, then whole lines only.
void countAnswers(const fs::path& file, Tally& tally) {
    const std::string bytes = quiz::readFileBytes(file, file.string());
    ++tally.files;
    const std::string start = "\xEF\xBB\xBF" + quiz::answerLogHeader();
    if (!bytes.starts_with(start)) {
        ++tally.torn;
        std::cout << "no header in " << file.filename() << "\n";
    }
    if (!bytes.ends_with("\r\n")) {
        ++tally.torn;
        std::cout << "last line torn in " << file.filename() << "\n";
    }
    const quiz::AnswerLog log = quiz::parseAnswerLog(bytes);
    for (const quiz::SkippedLogLine& skipped : log.skipped) {
        ++tally.torn;
        std::cout << "torn in " << file.filename() << ": " << skipped.text << "\n";
    }
    for (const quiz::AnsweredQuestion& answer : log.answers) {
        ++tally.seen[answer.pupil + " / " + std::to_string(answer.place)];
    }
}

int tallyAnswers(const fs::path& folder, int writers, int results) {
    Tally tally;
    std::error_code ignored;
    if (fs::exists(folder / quiz::kAnswerLogFileName, ignored)) {
        countAnswers(folder / quiz::kAnswerLogFileName, tally);
    }
    for (const auto& item :
         fs::directory_iterator(folder / quiz::kJournalArchiveFolderName, ignored)) {
        if (item.path().extension() == ".csv") {
            countAnswers(item.path(), tally);
        }
    }
    int lost = 0;
    int twice = 0;
    for (int writer = 0; writer < writers; ++writer) {
        for (int i = 0; i < results; ++i) {
            for (const quiz::AnsweredQuestion& answer : answersOf(writer, i)) {
                const auto found =
                    tally.seen.find(answer.pupil + " / " + std::to_string(answer.place));
                if (found == tally.seen.end() && ++lost <= 10) {
                    std::cout << "answer lost: " << answer.pupil << " / " << answer.place << "\n";
                }
                twice += found != tally.seen.end() && found->second > 1;
            }
        }
    }
    std::cout << "answers " << writers * results * kAnswersPerResult << ", lost " << lost
              << ", twice " << twice << ", torn " << tally.torn << ", logs " << tally.files << "\n";
    return lost == 0 && twice == 0 && tally.torn == 0 ? 0 : 1;
}

int tally(const fs::path& folder, int writers, int results) {
    Tally tally;
    count(folder / quiz::kJournalFileName, tally);
    std::error_code ignored;
    for (const auto& item :
         fs::directory_iterator(folder / quiz::kJournalArchiveFolderName, ignored)) {
        if (item.path().extension() != ".csv") {
            count(item.path(), tally);
        }
    }
    int lost = 0;
    int twice = 0;
    for (int writer = 0; writer < writers; ++writer) {
        for (int i = 0; i < results; ++i) {
            const auto found = tally.seen.find(resultOf(writer, i));
            if (found == tally.seen.end() && ++lost <= 10) {
                std::cout << "lost: " << resultOf(writer, i) << "\n";
            }
            twice += found != tally.seen.end() && found->second > 1;
        }
    }
    std::cout << "results " << writers * results << ", lost " << lost << ", twice " << twice
              << ", torn " << tally.torn << ", archives " << tally.files - 1 << "\n";
    const int answers = tallyAnswers(folder, writers, results);
    return lost == 0 && twice == 0 && tally.torn == 0 && answers == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "append") {
            return append(fs::path(args[1]) / quiz::kJournalFileName, std::stoi(args[2]),
                          std::stoi(args[3]));
        }
        if (args.size() == 5 && args[0] == "clear") {
            return clear(fs::path(args[1]) / quiz::kJournalFileName, std::stoi(args[2]),
                         std::stoi(args[3]), args[4]);
        }
        if (args.size() == 5 && args[0] == "keep") {
            return keep(args[1], std::stoi(args[2]), std::stoi(args[3]), args[4]);
        }
        if (args.size() == 3 && args[0] == "deliver") {
            return deliver(args[1], args[2]);
        }
        if (args.size() == 4 && args[0] == "tally") {
            return tally(args[1], std::stoi(args[2]), std::stoi(args[3]));
        }
    } catch (const quiz::QuizError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: journal_trainers append|clear|tally|keep|deliver FOLDER ...\n";
    return 2;
}
