// The next question's picture is decoded while the pupil answers the current one: the order of
// the test is fixed at registration, so the file that «Вопрос» will show is known.
#include <QDir>

#include "picture_prefetch.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/text/file_path.h"
#include "window/trainer_window.h"

namespace testolet {

QString TrainerWindow::picturePath(const std::string& file) const {
    return QDir(qtPath(quiz_.folder())).filePath(qtText(file));
}

void TrainerWindow::prefetchNextPicture() {
    if (quiz_.position() < quiz_.plannedCount()) {
        const auto next = static_cast<std::int16_t>(quiz_.position() + 1);
        const std::string& file = quiz_.pictureFile(quiz_.order(next));
        prefetch_->start(picturePath(file), quiz_.folder(), file);
    }
}

void TrainerWindow::recordQuestionShown(const std::string& picture,
                                        std::optional<std::string> pictureHash) {
    const int right = quiz_.currentRightAnswer();
    if (pictureHash) {
        answers_.questionShown(quiz_.position(), picture, right, std::move(*pictureHash));
    } else {
        answers_.questionShown(quiz_.position(), quiz_.folder(), picture, right);
    }
}

}  // namespace testolet
