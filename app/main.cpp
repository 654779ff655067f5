/*
 * Creates the QApplication, then returns startTrainer's result as the exit code.
 */
#include <QApplication>

#include "window/start.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return testolet::startTrainer(QApplication::arguments());
}
