#include "window/start.h"

#include <QApplication>
#include <exception>

#include "window/trainer_window.h"
#include "window/window_dialogs.h"

namespace testolet {

int startTrainer(const std::filesystem::path& folder) {
    try {
        TrainerWindow window(folder);
        window.showCentred();
        return QApplication::exec();
    } catch (const std::exception& failure) {
        showStartFailure(failure.what());
        return 1;
    }
}

}  // namespace testolet
