// Writing what waits in a set's outbox to the set's files.
#include <set>
#include <system_error>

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
    bool known = false;
    std::set<std::string> inJournal;
    for (const OutboxEntry& entry : entries) {
        const bool answersOnly = !entry.holdsJournalLine();
        try {
            requireSet(outbox.setFolder());
            if (entry.id != fresh && !answersOnly) {
                if (!known) {
                    inJournal = journalTextsOf(outbox.setFolder());
                    known = true;
                }
                if (inJournal.contains(entry.journalLine())) {
                    outbox.markWritten(entry.id);
                    ++delivery.alreadyThere;
                    continue;
                }
            }
            const std::string answersFailure = writeEntry(outbox, entry, writer);
            if (entry.id == fresh) {
                delivery.freshAnswersFailure = answersFailure;
            }
        } catch (const std::exception& failure) {
            if (answersOnly) {
                // Answers alone hold back no grade: they wait while the rest goes on.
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
            // Still noted as waiting: the next delivery finds it in the journal.
        }
    }
    delivery.waiting = static_cast<int>(entries.size()) - delivery.written - delivery.alreadyThere -
                       delivery.answersWaiting;
    return delivery;
}

}  // namespace quiz
