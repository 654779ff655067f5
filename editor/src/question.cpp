#include "question.h"

#include <QFileInfo>
#include <QSet>

namespace editor {

QString optionLabel(LabelStyle style, int k) {
    static const QString letters = QStringLiteral("АБВГ");
    return style == LabelStyle::Letters ? QString(letters[k]) : QString::number(k + 1);
}

QString freePictureName(const QuestionSet& set) {
    QSet<QString> used;
    for (const Question& q : set.questions) {
        used.insert(q.picture.toLower());
    }
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("q%1.png").arg(n, 2, 10, QLatin1Char('0'));
        if (!used.contains(name)) {
            return name;
        }
    }
}

QString descriptionFileName(const QString& picture) {
    const int slash = picture.lastIndexOf(QLatin1Char('/'));
    const int dot = picture.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? picture.left(dot) : picture;
    return stem + QStringLiteral(".txt");
}

}  // namespace editor
