/*
 * Builds the temporary folders that serve as question sets, either afresh for a call or once per
 * combination of arguments and then shared.
 */
#include "question_folder.h"

#include <QString>
#include <map>
#include <tuple>

#include "journal_lines.h"
#include "qt_bridge/qt_path.h"
#include "question_picture.h"
#include "question_set.h"

namespace testolet::bench {

std::shared_ptr<TempFolder> questionFolder(QSize picture, int journalLines, int questions) {
    auto folder = std::make_shared<TempFolder>("testolet-bench-window");
    writeQuestionPicture(testolet::qtPath(folder->path() / kPictureFile), picture);
    writeQuestionFile(folder->path(), questions, kPictureFile);
    if (journalLines > 0) {
        writeJournal(folder->path(), journalLines);
    }
    return folder;
}

std::shared_ptr<TempFolder> sharedQuestionFolder(QSize picture, int journalLines, int questions) {
    static std::map<std::tuple<int, int, int, int>, std::shared_ptr<TempFolder>> written;
    // A new key starts as a null pointer, so a build that throws leaves it null and the next call
    // tries again. The map keeps its own reference, so the folder object lives on between callers,
    // and a journal changed by one is changed for the next.
    auto& folder = written[{picture.width(), picture.height(), journalLines, questions}];
    if (!folder) {
        folder = questionFolder(picture, journalLines, questions);
    }
    return folder;
}

}  // namespace testolet::bench
