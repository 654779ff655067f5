#include "question_folder.h"

#include <QString>

#include "journal_lines.h"
#include "question_picture.h"
#include "question_set.h"

namespace bench {

std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines) {
    auto folder = std::make_shared<TempFolder>("testolet-bench-window");
    writeQuestionPicture(QString::fromStdString((folder->path() / kPictureFile).string()), picture);
    writeQuestionFile(folder->path(), 100, kPictureFile);
    if (journalLines > 0) {
        writeJournal(folder->path(), journalLines);
    }
    return folder;
}

}  // namespace bench
