// Reading a set folder's results on a thread of their own: a school year of a million results
// takes seconds, and the window stays alive meanwhile, with a bar of the bytes read.
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "results/results_window.h"

namespace testolet::results {

ResultsWindow::~ResultsWindow() {
    if (loader_ != nullptr) {
        loader_->wait();
    }
}

void ResultsWindow::openFolderInBackground(const std::filesystem::path& folder) {
    if (loader_ != nullptr) {
        return;  // one reading at a time
    }
    auto reading = std::make_shared<FolderReading>();
    // The reading's thread notes how far it has come; the bar looks at it ten times a second.
    auto steps = std::make_shared<std::atomic<int>>(0);
    loader_ = QThread::create([folder, reading, steps] {
        *reading = readFolder(folder, [steps](std::uintmax_t done, std::uintmax_t total) {
            steps->store(total > 0
                             ? static_cast<int>(static_cast<double>(done) / total * kLoadSteps)
                             : kLoadSteps);
        });
    });
    loadProgress_->setValue(0);
    auto* ticks = new QTimer(loading_);
    connect(ticks, &QTimer::timeout, loadProgress_,
            [this, steps] { loadProgress_->setValue(steps->load()); });
    ticks->start(100);
    loading_->show();
    filterBar_->setEnabled(false);
    connect(loader_, &QThread::finished, this, [this, folder, reading, ticks] {
        delete ticks;
        loadProgress_->setValue(kLoadSteps);
        loader_->deleteLater();
        loader_ = nullptr;
        showFolder(folder, std::move(*reading), true);
        loading_->hide();
        filterBar_->setEnabled(true);
    });
    loader_->start();
}

}  // namespace testolet::results
