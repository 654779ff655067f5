#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "scripted_dialogs.h"
#include "temp_folder.h"

class QWidget;

namespace testolet {
class TrainerWindow;
}

namespace testolet::bench {

using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;

// The real trainer window on a question set of its own, driven the way a pupil drives it.
// Every action returns once its handler has run; settle() then lets the window draw the
// resulting frame.
class TrainerSession {
  public:
    // folder holds the question set (and the results journal) the window works on; results
    // the journal does not take wait in outboxFolder (by default the pupil's data folder).
    explicit TrainerSession(std::shared_ptr<TempFolder> folder,
                            std::filesystem::path outboxFolder = {});
    ~TrainerSession();

    // Builds and shows a fresh window (the old one is closed), the name field filled in.
    void openWindow();
    testolet::TrainerWindow& window() const { return *window_; }
    ScriptedDialogs& dialogs() { return dialogs_; }

    void press(const char* button);  // a push button by its design name
    void clickAnswer(int k);
    void hoverAnswer(int k);
    bool gradeIsNext() const;  // "Вопрос" has become "Оценка"

    // Handles what the last action left waiting, up to and including the repaint.
    void settle();
    // The repaint alone: the frame the last action asked for, and none of the work it left
    // queued for after that frame.
    void drawFrame();
    // Waits, as a pupil reading the question would, until the window has decoded the next
    // question's picture ahead.
    void waitForPrefetch();
    // Paint events since the session began.
    long paintEvents() const;

  private:
    QWidget& named(const char* name) const;

    std::shared_ptr<TempFolder> folder_;
    std::filesystem::path outboxFolder_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<testolet::TrainerWindow> window_;
    std::unique_ptr<class PaintCounter> paints_;
};

}  // namespace testolet::bench
