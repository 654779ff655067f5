/*
 * Makes one picture question from each file that can be read and decoded, in the order of the file
 * names, and lists a message for each one refused without stopping at it.
 */
#include "editor/picture_import.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "editor/image_file.h"
#include "qt_bridge/qt_text.h"
#include "quiz/text/error.h"

namespace testolet::editor {

ImportResult picturesFromFiles(const QStringList& paths) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    // Numbers inside names compare by value, so "2.png" comes before "10.png". Names that compare
    // equal keep the order they were given in.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    ImportResult result;
    for (const QString& path : sorted) {
        const QString name = QFileInfo(path).fileName();
        try {
            QuestionDraft q;
            q.kind = QuestionKind::Picture;
            q.imageBytes = readImportBytes(path, kLargestImageFileBytes);
            // The decoded image is not kept: the call is here for its exception, which skips the
            // push_back below.
            decodeImage(q.imageBytes, name);
            q.imageFile = name;
            result.questions.push_back(q);
        } catch (const quiz::QuizError& error) {
            result.refused.push_back({0, testolet::qtText(error.what())});
        }
    }
    return result;
}

}  // namespace testolet::editor
