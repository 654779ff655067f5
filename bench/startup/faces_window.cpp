// A second reference beside one line of text: the bare window with one line in each of the nine
// faces and sizes the trainer's first frame draws, found the way the trainer finds its faces.
// It pays what drawing those faces costs in Qt (a font engine each, their glyphs) and nothing of
// the trainer's controls, files or logic.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>

#include "first_frame.h"

namespace {

struct Face {
    bool serif;
    double points;
    bool bold;
};

// The trainer's nine: the title, the name fields, the hint under them, and the sizes of its
// labels, buttons and frames.
constexpr std::array<Face, 9> kFaces = {{{true, 24, true},
                                         {false, 13.5, true},
                                         {true, 14.25, false},
                                         {false, 12, false},
                                         {false, 12, true},
                                         {false, 18, true},
                                         {false, 8.25, true},
                                         {false, 9.75, false},
                                         {false, 9.75, true}}};

// The trainer's rule: the first candidate installed with Cyrillic, or else the last.
QString familyFor(bool serif) {
    const QStringList candidates =
        serif ? QStringList{"Times New Roman", "Liberation Serif", "DejaVu Serif"}
              : QStringList{"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates) {
        if (installed.contains(family) &&
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)) {
            return family;
        }
    }
    return candidates.back();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testolet::bench::quitAfterFirstFrame(application);
    QWidget window;
    window.setFixedSize(724, 538);
    const QString serif = familyFor(true);
    const QString sans = familyFor(false);
    int top = 8;
    for (const Face& face : kFaces) {
        auto* line =
            new QLabel(QString::fromUtf8("Физика: механика, молекулярная физика"), &window);
        QFont font(face.serif ? serif : sans);
        font.setPointSizeF(face.points);
        font.setWeight(face.bold ? QFont::Bold : QFont::Normal);
        line->setFont(font);
        line->move(8, top);
        top += 56;
    }
    window.show();
    return QApplication::exec();
}
