#include "question_folder.h"

#include <QString>

#include "journal_lines.h"
#include "question_picture.h"
#include "question_set.h"

namespace bench {

std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines) {
    auto folder = std::make_shared<TempFolder>("testolet-bench-window");
    const std::string pictureFile = "Вопрос.png";
    writeQuestionPicture(QString::fromStdString((folder->path() / pictureFile).string()), picture);
    writeQuestionFile(folder->path(), 100, pictureFile);
    if (journalLines > 0) {
        writeJournal(folder->path(), journalLines);
    }
    return folder;
}

}  // namespace bench
