/*
 * Works out the short names the editor needs: the label of an option, the next free picture file
 * and the description file of a picture.
 */
#include "editor/question.h"

#include <QFileInfo>
#include <QSet>

#include "qt_bridge/qt_path.h"
#include "quiz/questions/picture_description.h"
#include "quiz/text/file_path.h"

namespace testolet::editor {

// k must be from 0 to 3, as there are four letters and the index is not checked.
QString optionLabel(LabelStyle style, int k) {
    static const QString letters = QStringLiteral("АБВГ");
    return style == LabelStyle::Letters ? QString(letters[k]) : QString::number(k + 1);
}

QString freePictureName(const SetDraft& set) {
    QSet<QString> used;
    for (const QuestionDraft& q : set.questions) {
        // Lower case makes "Q01.PNG" block "q01.png", which is the same file where names ignore
        // case.
        used.insert(q.picture.toLower());
    }
    // Takes the lowest free number: with q01 and q03 in use it gives q02, and after q99 comes
    // q100.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("q%1.png").arg(n, 2, 10, QLatin1Char('0'));
        if (!used.contains(name)) {
            return name;
        }
    }
}

QString descriptionFileName(const QString& picture) {
    // The trainer looks for the description by the core's rule; the editor writes it there.
    return testolet::qtPath(quiz::pictureDescriptionPath(testolet::fsPath(picture)));
}

}  // namespace testolet::editor
