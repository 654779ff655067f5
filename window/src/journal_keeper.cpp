/*
 * Writes test results to the journal in the background and holds those not yet written in an
 * outbox. The tasks share a pool with a single thread, so they run one at a time in the order of
 * the calls, and a listing sees the results queued before it. They capture copies of the outbox
 * and shared flags instead of the object, and the callers get outcomes through futures. The
 * destructor sets closing_, which tells the tasks that check it to skip work.
 */
#include "journal_keeper.h"

#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <system_error>

#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/journal/journal.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "window/list_filling.h"
#include "window/texts.h"

namespace testolet {

namespace {

namespace fs = std::filesystem;

const char kOutboxFolderName[] = "Ожидают записи";

std::vector<std::string> journalLinesWaitingIn(const quiz::Outbox& outbox) {
    std::vector<std::string> lines;
    for (const quiz::OutboxEntry& entry : outbox.waiting()) {
        // Entries without a journal line are passed over, so the result can be shorter than
        // waiting().
        if (entry.holdsJournalLine()) {
            lines.push_back(entry.journalLine());
        }
    }
    return lines;
}

}  // namespace

fs::path JournalKeeper::defaultOutboxFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) {
        return {};
    }
    return quiz::pathIn(fsPath(data), kOutboxFolderName);
}

JournalKeeper::JournalKeeper(const fs::path& setFolder, const fs::path& outboxFolder,
                             QObject* parent)
    : QObject(parent),
      outbox_(outboxFolder.empty() ? defaultOutboxFolder() : outboxFolder, setFolder) {
    // A second thread would let clear() or a listing overlap with a result being written.
    pool_.setMaxThreadCount(1);
}

JournalKeeper::~JournalKeeper() {
    // The flag goes up before the wait, so that tasks still in the queue can cut their work short;
    // keep() stores its entry even then.
    closing_->store(true);
    pool_.waitForDone();
}

// Stores the result in the outbox first and delivers it afterwards, so a failed delivery does not
// lose a stored result. Only when storing fails does it write straight to the journal.
QFuture<JournalKeeper::Outcome> JournalKeeper::keep(
    const std::string& recordLine, const std::vector<quiz::AnsweredQuestion>& answers) {
    return QtConcurrent::run(&pool_, [outbox = outbox_, closing = closing_, recordLine, answers] {
        Outcome outcome;
        const quiz::OutboxEntry entry = quiz::outboxEntryFor(recordLine, answers);
        try {
            outbox.add(entry);
            outcome.kept = true;
        } catch (const std::exception& failure) {
            outcome.keptFailure = failure.what();
        }
        // A result that could not be stored goes on even while closing, since the journal is its
        // only chance left.
        if (closing->load() && outcome.kept) {
            return outcome;  // the window is gone: the next start writes it
        }
        if (outcome.kept) {
            const quiz::OutboxDelivery delivery = quiz::deliverOutbox(outbox, entry.id);
            outcome.written = delivery.freshWritten;
            // The grade can reach the journal while its answers do not; the reason then adds that
            // the answers are kept here.
            outcome.reason = delivery.freshWritten && !delivery.freshAnswersFailure.empty()
                                 ? delivery.freshAnswersFailure + " " + texts::kAnswersKeptHere
                                 : delivery.failure;
        } else {
            // Not kept here: what waits goes first, then the result straight to the journal.
            const quiz::OutboxDelivery delivery = quiz::deliverOutbox(outbox);
            try {
                // Older results still waiting hold this one back, so it does not get ahead of
                // them. The throw lands in the first catch below, where its kind leaves written
                // false.
                if (delivery.waiting > 0) {
                    throw quiz::QuizError(quiz::ErrorKind::JournalNotWritable, delivery.failure);
                }
                quiz::writeToJournal(entry, outbox.setFolder());
                outcome.written = true;
            } catch (const quiz::QuizError& failure) {
                // The grade went in without its answers, which nothing here can keep.
                outcome.written = failure.kind() == quiz::ErrorKind::AnswerLogNotWritable;
                outcome.reason = failure.what();
            } catch (const std::exception& failure) {
                outcome.reason = failure.what();
            }
        }
        // From here on kept means still waiting: a result both stored and written comes out as
        // written only.
        outcome.kept = outcome.kept && !outcome.written;
        return outcome;
    });
}

QFuture<std::exception_ptr> JournalKeeper::clear() {
    const fs::path journal = quiz::pathIn(outbox_.setFolder(), quiz::kJournalFileName);
    return QtConcurrent::run(&pool_, [journal]() -> std::exception_ptr {
        try {
            quiz::clearJournalFile(journal);
        } catch (...) {
            // The exception is handed over as a value, which the receiver can rethrow on its own
            // thread; null means success.
            return std::current_exception();
        }
        return nullptr;
    });
}

void JournalKeeper::deliverWaiting() {
    std::error_code error;
    // exchange() returns the old value: the first call gets false and queues a task, and a second
    // call before that task starts gets true and leaves. The file test comes first, so without an
    // outbox file the flag is not set.
    if (!fs::exists(outbox_.file(), error) || deliveryDue_->exchange(true)) {
        return;
    }
    // Its outcome shows in the journal and the outbox; nobody waits for it.
    (void)QtConcurrent::run(&pool_, [outbox = outbox_, due = deliveryDue_, closing = closing_] {
        due->store(false);  // what is added from now on waits for the next delivery
        if (!closing->load()) {
            quiz::deliverOutbox(outbox);
        }
    });
}

std::vector<std::string> JournalKeeper::waitingLines() const {
    // Reads on the calling thread, not in the pool, so it can still show an entry that a running
    // task is about to deliver.
    return journalLinesWaitingIn(outbox_);
}

QFuture<JournalKeeper::Listing> JournalKeeper::listing(
    std::shared_ptr<const std::atomic<bool>> givenUp) {
    return QtConcurrent::run(&pool_, [outbox = outbox_, closing = closing_, givenUp] {
        Listing listing;
        // Tested before the journal is read and again before the text is built. A listing given up
        // carries neither text nor failure.
        const auto wanted = [&] { return !closing->load() && !givenUp->load(); };
        if (!wanted()) {
            return listing;
        }
        try {
            const std::vector<std::string> lines =
                quiz::readJournalFile(quiz::pathIn(outbox.setFolder(), quiz::kJournalFileName));
            if (wanted()) {
                listing.text = listText(lines) + waitingListText(journalLinesWaitingIn(outbox));
            }
        } catch (...) {
            listing.failure = std::current_exception();
        }
        return listing;
    });
}

QString waitingListText(const std::vector<std::string>& waitingLines) {
    // No heading without entries, so listing() can append the result in every case. Two lines give
    // the heading and two entries, each ended by a line break.
    if (waitingLines.empty()) {
        return {};
    }
    QString text = qtMultiLineText(texts::kWaitingHeading) + u'\n';
    for (const std::string& line : waitingLines) {
        text += qtMultiLineText(texts::waitingEntry(line)) + u'\n';
    }
    return text;
}

}  // namespace testolet
