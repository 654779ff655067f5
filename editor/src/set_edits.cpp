/*
 * Edits of a question set as functions that take the old set and return a changed copy with the
 * index of the question to show next. The set passed in is never altered, so a caller can keep it
 * as the state before the edit. An index that names no question gives the set back unchanged,
 * except in withNewQuestion(), which needs none.
 */
#include "editor/set_edits.h"

#include <QFileInfo>
#include <algorithm>

#include "editor/source_file.h"

namespace testolet::editor {
namespace {

bool shows(const SetDraft& set, int current) {
    return current >= 0 && current < set.questions.size();
}

// Where a question's image of its own is kept: "исходники/q01.png", "исходники/q01-рисунок.jpg".
QString sourceImageName(const QString& picture, const QString& tail) {
    return kSourceImageFolder + u'/' + QFileInfo(picture).completeBaseName() + tail;
}

// A picture used as it stands is from now on made from the imported file, kept as a source.
void keepImportedAsSource(QuestionDraft& q, const QString& file) {
    // The flag has to be tested before it is cleared below: a question already made from a source
    // keeps its imageFile.
    if (q.asIs) {
        q.imageFile = kSourceImageFolder + u'/' + file;
    }
    q.asIs = false;
}

}  // namespace

QString imageSuffix(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix.isEmpty() ? QStringLiteral("png") : suffix;
}

EditedSet withNewQuestion(const SetDraft& set, int current, QuestionKind kind) {
    // The new question goes right after the current one; with current at -1, as in an empty set,
    // it lands at index 0.
    EditedSet edit{set, current + 1};
    QuestionDraft q;
    q.kind = kind;
    q.picture = freePictureName(set);
    edit.set.questions.insert(edit.current, q);
    return edit;
}

EditedSet withCopy(const SetDraft& set, int current) {
    if (!shows(set, current)) {
        return {set, current};
    }
    const QuestionDraft& original = set.questions[current];
    QuestionDraft copy = original;
    // A picture name must be unique in the set, because saving writes one file per name.
    copy.picture = freePictureName(set);
    if (copy.kind == QuestionKind::Picture && copy.asIs) {
        copy.asIs = false;  // the copy gets a picture file of its own
        copy.imageFile = sourceImageName(copy.picture, u'.' + imageSuffix(original.imageFile));
    }
    EditedSet edit{set, current + 1};
    edit.set.questions.insert(edit.current, copy);
    return edit;
}

EditedSet withoutQuestion(const SetDraft& set, int current) {
    if (!shows(set, current)) {
        return {set, current};
    }
    EditedSet edit{set, current};
    edit.set.questions.removeAt(current);
    // The index stays put, so the next question moves up into view. Removing the last of three
    // (index 2) gives min(2, 1) = 1, and removing the only question gives -1.
    edit.current = std::min(current, int(edit.set.questions.size()) - 1);
    return edit;
}

EditedSet withMove(const SetDraft& set, int from, int to) {
    if (!shows(set, from)) {
        return {set, -1};
    }
    // A target beyond either end is clamped to it: in a set of 4, moving to 9 moves to 3. The
    // returned index is where the question stands after the move.
    EditedSet edit{set, std::clamp(to, 0, int(set.questions.size()) - 1)};
    edit.set.questions.move(from, edit.current);
    return edit;
}

EditedSet withImage(const SetDraft& set, int current, ImageUse use, const QByteArray& bytes,
                    const QString& suffix) {
    if (!shows(set, current)) {
        return {set, current};
    }
    EditedSet edit{set, current};
    // Taking a mutable reference detaches the copied list from the shared data of set, so the
    // writes below reach only the copy.
    QuestionDraft& q = edit.set.questions[current];
    if (use == ImageUse::Figure) {
        q.figureFile = sourceImageName(q.picture, QStringLiteral("-рисунок.") + suffix);
        q.figureBytes = bytes;
    } else {
        q.imageFile = sourceImageName(q.picture, u'.' + suffix);
        q.imageBytes = bytes;
        // The old crop was measured on the previous image and means nothing on the new one.
        q.crop = QRect();
        q.asIs = false;
    }
    return edit;
}

EditedSet withWholePicture(const SetDraft& set, int current) {
    if (!shows(set, current)) {
        return {set, current};
    }
    EditedSet edit{set, current};
    QuestionDraft& q = edit.set.questions[current];
    keepImportedAsSource(q, QFileInfo(q.picture).fileName());
    // An empty rectangle stands for no crop.
    q.crop = QRect();
    return edit;
}

EditedSet withCrop(const SetDraft& set, int current, const QRect& crop) {
    if (!shows(set, current)) {
        return {set, current};
    }
    EditedSet edit{set, current};
    QuestionDraft& q = edit.set.questions[current];
    keepImportedAsSource(q, q.picture);
    q.crop = crop;
    return edit;
}

}  // namespace testolet::editor
