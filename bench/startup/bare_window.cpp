// The baseline: the least a Qt Widgets program does to show one empty window of the trainer's
// size, ending after its first frame.
#include <QApplication>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testolet::bench::quitAfterFirstFrame(application);
    QWidget window;
    window.setFixedSize(724, 538);
    window.show();
    return QApplication::exec();
}
