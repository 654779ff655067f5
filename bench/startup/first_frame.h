#pragma once

class QApplication;

namespace testolet::bench {

// Ends the application once its first window has shown its first frame. The watch sees every
// event of the application; at the first Paint event of a window the rest of that frame is
// still being drawn and flushed, so the quit is queued behind it. Just before quitting it
// prints "first-frame-ns N" on standard output, N being CLOCK_MONOTONIC in nanoseconds, so that
// the process that started this one can tell how long the window took to appear.
void quitAfterFirstFrame(QApplication& application);

}  // namespace testolet::bench
