#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include "editor/question.h"

namespace testolet::editor {

// The edits of a set that the window's buttons and keys make, without the window: each takes
// the set and the question shown (its index, -1 for none) and returns the set after the edit
// with the question to show then. An edit that cannot be made (no question shown, an index
// outside the set) returns the set unchanged.
struct EditedSet {
    SetDraft set;
    int current = -1;

    bool operator==(const EditedSet&) const = default;
};

// A new empty question of kind after the current one (first in an empty set), with the first
// free picture name.
EditedSet withNewQuestion(const SetDraft& set, int current, QuestionKind kind);

// A copy of the current question after it, with a picture name of its own. A picture used as
// it stands gets a source file of its own too, named after the copy's picture.
EditedSet withCopy(const SetDraft& set, int current);

// Without the current question; the one after it is shown, or the last one.
EditedSet withoutQuestion(const SetDraft& set, int current);

// The question at from moved to to (clamped into the set), and shown there; from outside the
// set leaves it unchanged, with no question shown.
EditedSet withMove(const SetDraft& set, int from, int to);

// An image of the current question from bytes in the format suffix ("png", "jpg"): a figure of
// a typed question, kept as "исходники/q01-рисунок.png", or the picture of a question from a
// picture, kept as "исходники/q01.png", the whole of it shown.
enum class ImageUse { Picture, Figure };
EditedSet withImage(const SetDraft& set, int current, ImageUse use, const QByteArray& bytes,
                    const QString& suffix);

// The whole picture of the current question shown, or only the part crop of it. A picture
// imported as it stands is from then on made from its file, kept in «исходники».
EditedSet withWholePicture(const SetDraft& set, int current);
EditedSet withCrop(const SetDraft& set, int current, const QRect& crop);

// The format of an image file by its name: "jpg" for "photo.JPG", "png" when it has none.
QString imageSuffix(const QString& fileName);

}  // namespace testolet::editor
