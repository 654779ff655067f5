// The journal's writes of the window: each runs off the window's thread, one after another,
// and a result the journal cannot take now waits on this computer until it can.
#include <QTimer>
#include <chrono>

#include "journal_keeper.h"
#include "layout.h"
#include "qt_bridge/qt_text.h"
#include "window/texts.h"
#include "window/trainer_window.h"

namespace testolet {
namespace {

using namespace std::chrono_literals;

// How often what waits is tried again while the window is open.
constexpr auto kDeliveryPeriod = 30s;

}  // namespace

void TrainerWindow::startJournalKeeping() {
    journalKeeper_->deliverWaiting();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { journalKeeper_->deliverWaiting(); });
    timer->start(kDeliveryPeriod);
}

// The result is already shown; the write follows, then its outcome.
void TrainerWindow::keepResult(const std::string& recordLine,
                               const std::vector<quiz::AnsweredQuestion>& answers) {
    const auto outcome = awaitJob(journalKeeper_->keep(recordLine, answers));
    if (!outcome) {
        return;  // the program ends: the result waits in the outbox if it got there
    }
    if (outcome->written) {
        if (!outcome->reason.empty()) {  // the grade is in; its answers are not in the log
            dialogs_.showMessage(outcome->reason, quiz::MessageIcon::Exclamation,
                                 std::string(layout::kCaption));
        }
        return;
    }
    const std::string text =
        outcome->kept ? texts::resultKeptHere(outcome->reason)
                      : texts::resultNotSaved(outcome->reason + "\r\n" + outcome->keptFailure);
    dialogs_.showMessage(text, quiz::MessageIcon::Exclamation, std::string(layout::kCaption));
}

void TrainerWindow::clearJournalOffThread() {
    if (const auto failure = awaitJob(journalKeeper_->clear()); failure && *failure) {
        std::rethrow_exception(*failure);
    }
}

// After the journal's lines, apart: the results that wait on this computer. Opening the panel
// is also a moment to try writing them.
QString TrainerWindow::waitingEntriesText() const {
    const QString text = waitingListText(journalKeeper_->waitingLines());
    journalKeeper_->deliverWaiting();
    return text;
}

}  // namespace testolet
