// «Результаты» on a long journal: the core reads it, and it is turned into the list's text, on
// the thread of the journal's writes, after those already queued; the window goes on meanwhile.
#include <QFutureWatcher>
#include <QPlainTextEdit>

#include "handler_guard.h"
#include "journal_keeper.h"
#include "window/journal_reading.h"
#include "window/list_filling.h"
#include "window/trainer_window.h"

namespace testolet {

// A long journal; or any, while an earlier read is in flight, so that its lines come after.
bool TrainerWindow::listsJournalOffThread() const {
    return journalReadsInFlight_ > 0 || readsJournalOffThread(quiz_.journalPath());
}

void TrainerWindow::listJournalOffThread() {
    if (!journalReadsGivenUp_) {
        journalReadsGivenUp_ = std::make_shared<std::atomic<bool>>(false);
    }
    using Listing = JournalKeeper::Listing;
    auto* watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, givenUp = journalReadsGivenUp_] {
                watcher->deleteLater();
                --journalReadsInFlight_;
                if (givenUp->load()) {
                    return;  // closed or cleared meanwhile: neither its lines nor its failure
                }
                const Listing listing = watcher->result();
                guarded([&] {
                    if (listing.failure) {
                        std::rethrow_exception(listing.failure);
                    }
                    appendLines(*resultsText_, listing.text);
                });
            });
    ++journalReadsInFlight_;
    watcher->setFuture(journalKeeper_->listing(journalReadsGivenUp_));
    journalKeeper_->deliverWaiting();  // opening the panel is also a moment to write what waits
}

void TrainerWindow::giveUpJournalReads() {
    if (journalReadsGivenUp_) {
        journalReadsGivenUp_->store(true);
        journalReadsGivenUp_.reset();
    }
}

}  // namespace testolet
