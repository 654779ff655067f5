// The trainer as its program starts it, on the question set of the working folder, ending
// after the first frame of its window.
#include <QApplication>

#include "first_frame.h"
#include "window/start.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testolet::bench::quitAfterFirstFrame(application);
    return testolet::startTrainer(QApplication::arguments());
}
