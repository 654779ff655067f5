#include <QApplication>
#include <filesystem>

#include "window/start.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    return testolet::startTrainer(std::filesystem::current_path());
}
