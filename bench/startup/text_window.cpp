// A reference beside the baseline: the bare window with one line of text, which is the least
// that brings in what any window with text needs before its first frame: the font database,
// one font file, shaping and glyph drawing.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testolet::bench::quitAfterFirstFrame(application);
    QWidget window;
    window.setFixedSize(724, 538);
    QLabel title(QString::fromUtf8("Физика: механика, молекулярная физика, электродинамика"),
                 &window);
    title.move(8, 8);
    window.show();
    return QApplication::exec();
}
