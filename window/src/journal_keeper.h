#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quiz/journal/outbox.h"

namespace testolet {

// Writes the trainer's results to the set's journal off the window's thread, one job after
// another, keeping each result in the set's outbox on this computer first, so that none is lost
// when the journal cannot be written now. The window waits for a job with its events running.
class JournalKeeper : public QObject {
    Q_OBJECT
  public:
    struct Outcome {
        bool written = false;     // the result is in the journal
        bool kept = false;        // the result waits in the outbox on this computer
        std::string reason;       // why the journal, or the answer log alone, did not take it
        std::string keptFailure;  // why the outbox did not take it either
    };

    // The outbox folder of the pupil's data (QStandardPaths::AppDataLocation).
    static std::filesystem::path defaultOutboxFolder();

    JournalKeeper(const std::filesystem::path& setFolder, const std::filesystem::path& outboxFolder,
                  QObject* parent = nullptr);
    // Waits for the job in flight; jobs not begun by then only keep their results in the
    // outbox, which the next start writes to the journal.
    ~JournalKeeper() override;

    // Keeps the record line and the test's answers: in the outbox, then, after whatever waits
    // before them, in the journal and the answer log.
    QFuture<Outcome> keep(const std::string& recordLine,
                          const std::vector<quiz::AnsweredQuestion>& answers = {});
    // Empties the journal; the failure, if any, as an exception to rethrow.
    QFuture<std::exception_ptr> clear();
    // Writes what waits in the outbox, in the background; nothing when nothing waits or a
    // delivery is already due.
    void deliverWaiting();
    // The journal lines waiting in the outbox, oldest first.
    std::vector<std::string> waitingLines() const;

    // What «Результаты» lists, as one text for the list: the journal's lines, then, apart, the
    // results waiting in the outbox. Read after every job queued before it, so that a result
    // just given is in it. The core's failure to read the journal comes as an exception to
    // rethrow; nothing comes when givenUp is set, or the window closes, before the text is done.
    struct Listing {
        QString text;
        std::exception_ptr failure;
    };
    QFuture<Listing> listing(std::shared_ptr<const std::atomic<bool>> givenUp);

  private:
    quiz::Outbox outbox_;
    std::shared_ptr<std::atomic<bool>> deliveryDue_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool pool_;  // last: destroyed first, it waits for its job before the rest goes
};

// The results waiting in the outbox as they follow the journal's lines in the list: a heading,
// then one marked line each; nothing when none waits.
QString waitingListText(const std::vector<std::string>& waitingLines);

// The result of the job once it is done, the window's events running meanwhile; nothing when
// the program ends first.
template <class T>
std::optional<T> awaitJob(const QFuture<T>& future) {
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) {
            loop.exec();
        }
    }
    if (!future.isFinished()) {
        return std::nullopt;
    }
    return future.result();
}

}  // namespace testolet
