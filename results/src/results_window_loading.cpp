// Reading a set folder's results on a thread of their own: a school year of a million results
// takes seconds, and the window stays alive meanwhile, with a running bar.
#include <QProgressBar>
#include <QThread>
#include <memory>

#include "results_window.h"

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
    loader_ = QThread::create([folder, reading] { *reading = readFolder(folder); });
    loading_->show();
    filterBar_->setEnabled(false);
    connect(loader_, &QThread::finished, this, [this, folder, reading] {
        loader_->deleteLater();
        loader_ = nullptr;
        showFolder(folder, std::move(*reading));
        loading_->hide();
        filterBar_->setEnabled(true);
    });
    loader_->start();
}

}  // namespace testolet::results
