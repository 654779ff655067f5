// Writing what waits in a set's outbox to the set's files.
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "quiz/journal/answer_log.h"
#include "quiz/journal/journal.h"
#include "quiz/journal/outbox.h"
#include "quiz/storage/set_names.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// The entries of the set's journal and of every archive of it.
std::set<std::string> journalTextsOf(const fs::path& setFolder) {
    std::set<std::string> texts;
    for (std::string& text : readJournalFile(pathIn(setFolder, kJournalFileName))) {
        texts.insert(std::move(text));
    }
    const fs::path archive = pathIn(setFolder, kJournalArchiveFolderName);
    std::error_code error;
    for (const auto& item : fs::directory_iterator(archive, error)) {
        std::error_code kind;
        if (item.is_regular_file(kind) && journalArchiveTime(textOf(item.path().filename()))) {
            for (std::string& text : readJournalFile(item.path())) {
                texts.insert(std::move(text));
            }
        }
    }
    return texts;
}

// The answers of the set's answer log and of every archived log, each as its line. A log that
// cannot be read counts as holding none: its answers are offered again, and a log that cannot
// be read mostly cannot be written either, so they wait as before.
std::set<std::string> answerLinesOf(const fs::path& setFolder) {
    std::set<std::string> lines;
    const auto addFrom = [&lines](const fs::path& file) {
        try {
            for (const AnsweredQuestion& answer : readAnswerLogFile(file).answers) {
                lines.insert(answerLogLine(answer));
            }
        } catch (const QuizError&) {
        }
    };
    addFrom(pathIn(setFolder, kAnswerLogFileName));
    for (const fs::path& file : archivedAnswerLogs(setFolder)) {
        addFrom(file);
    }
    return lines;
}

// What of the set's files holds already, read once a delivery when first asked: an entry that
// an earlier delivery wrote, or wrote in part, without seeing its end (a trainer that died, a
// share gone while the last bytes went in) is found there and not written again.
class WrittenBefore {
  public:
    explicit WrittenBefore(fs::path setFolder) : setFolder_(std::move(setFolder)) {}

    // The part of entry still to be written, under its id; nothing when all of it is there.
    // A journal line found there is not written again, nor is an answer found in a log.
    std::optional<OutboxEntry> restOf(const OutboxEntry& entry) {
        std::vector<AnsweredQuestion> missing;
        for (const AnsweredQuestion& answer : entry.answers()) {
            if (!answerLines().contains(answerLogLine(answer))) {
                missing.push_back(answer);
            }
        }
        const bool lineThere =
            !entry.holdsJournalLine() || journalTexts().contains(entry.journalLine());
        if (lineThere && missing.empty()) {
            return std::nullopt;
        }
        OutboxEntry rest = lineThere ? outboxEntryForAnswers(missing)
                                     : outboxEntryFor(entry.journalLine(), missing);
        rest.id = entry.id;
        return rest;
    }

  private:
    const std::set<std::string>& journalTexts() {
        if (!journalTexts_) {
            journalTexts_ = journalTextsOf(setFolder_);
        }
        return *journalTexts_;
    }
    const std::set<std::string>& answerLines() {
        if (!answerLines_) {
            answerLines_ = answerLinesOf(setFolder_);
        }
        return *answerLines_;
    }

    fs::path setFolder_;
    std::optional<std::set<std::string>> journalTexts_;
    std::optional<std::set<std::string>> answerLines_;
};

// A share that is gone may leave its empty mount folder behind: a journal is written only
// into a folder that still holds the set.
void requireSet(const fs::path& setFolder) {
    std::error_code error;
    if (!fs::exists(pathIn(setFolder, kQuestionFileName), error)) {
        throw QuizError(ErrorKind::JournalNotWritable,
                        "Не удаётся записать журнал результатов: папка набора " +
                            inQuotes(textOf(setFolder)) + " недоступна или в ней нет файла " +
                            inQuotes(kQuestionFileName) + ".");
    }
}

}  // namespace

void writeToJournal(const OutboxEntry& entry, const fs::path& setFolder, const LockTiming& timing) {
    requireSet(setFolder);
    if (entry.holdsJournalLine()) {
        appendGradedTest(setFolder, entry.journalLine(), entry.answers(), timing);
    } else {
        appendAnswerLog(setFolder, entry.answers(), timing);
    }
}

namespace {

// Writes the entry; the answers of one whose journal line went in without them stay in the
// outbox as an entry of their own, after whatever else waits. Returns why, or nothing.
std::string writeEntry(const Outbox& outbox, const OutboxEntry& entry, const OutboxWriter& writer) {
    try {
        if (writer) {
            writer(entry, outbox.setFolder());
        } else {
            writeToJournal(entry, outbox.setFolder());
        }
    } catch (const QuizError& failure) {
        if (failure.kind() != ErrorKind::AnswerLogNotWritable || !entry.holdsJournalLine()) {
            throw;
        }
        outbox.add(outboxEntryForAnswers(entry.answers()));
        return failure.what();
    }
    return {};
}

}  // namespace

OutboxDelivery deliverOutbox(const Outbox& outbox, const std::string& fresh,
                             const OutboxWriter& writer) {
    OutboxDelivery delivery;
    const std::vector<OutboxEntry> entries = outbox.waiting();
    WrittenBefore writtenBefore(outbox.setFolder());
    for (const OutboxEntry& entry : entries) {
        // Answers alone hold back no grade: they wait while the rest goes on.
        bool answersOnly = !entry.holdsJournalLine();
        try {
            requireSet(outbox.setFolder());
            // The fresh entry was made just now: it cannot be there yet, and a line alike in
            // every letter (two tests of one name graded in one second) is written all the same.
            const std::optional<OutboxEntry> rest =
                entry.id == fresh ? entry : writtenBefore.restOf(entry);
            if (!rest) {
                outbox.markWritten(entry.id);
                ++delivery.alreadyThere;
                continue;
            }
            answersOnly = !rest->holdsJournalLine();
            const std::string answersFailure = writeEntry(outbox, *rest, writer);
            if (entry.id == fresh) {
                delivery.freshAnswersFailure = answersFailure;
            }
        } catch (const std::exception& failure) {
            if (answersOnly) {
                ++delivery.answersWaiting;
                continue;
            }
            delivery.failure = failure.what();
            break;
        }
        ++delivery.written;
        delivery.freshWritten = delivery.freshWritten || entry.id == fresh;
        try {
            outbox.markWritten(entry.id);
        } catch (const QuizError&) {
            // Still noted as waiting: the next delivery finds it in the journal and the log.
        }
    }
    delivery.waiting = static_cast<int>(entries.size()) - delivery.written - delivery.alreadyThere -
                       delivery.answersWaiting;
    return delivery;
}

}  // namespace quiz
