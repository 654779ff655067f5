#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <optional>

#include "editor/question.h"
#include "quiz/questions/set_check.h"

namespace testolet::editor {

inline constexpr int kPictureWidth = quiz::kPictureAreaWidth;
inline constexpr int kPictureHeight = quiz::kPictureAreaHeight;
// The trainer's picture box shows its background around and under a picture.
inline const QColor kPictureBackground{0xFF, 0xFF, 0x80};
// Below this size typed text is hard to read on a classroom screen.
inline constexpr int kLegibleTextPixels = 14;
inline constexpr int kLargestTextPixels = 22;
inline constexpr int kSmallestTextPixels = 8;

struct Rendering {
    QImage image;          // the picture as the trainer will show it; null when it cannot be made
    QString error;         // why not (a damaged image), Russian
    QStringList warnings;  // Russian, for beside the preview
    int textPixels = 0;    // typed: the size the text was set in
    bool cut = false;      // typed: the text and options do not fit even at the smallest size
    double scale = 1.0;    // the figure's or the picture's scale
};

// Lays a typed question out inside 649 × 257 on the trainer's picture background, or crops and
// scales down a picture question; warns when typed text goes below kLegibleTextPixels or a
// figure or picture shrinks by more than half.
Rendering renderQuestion(const QuestionDraft& question, LabelStyle labels);

// The size of the picture a question gives, without drawing it; nothing when its image cannot
// be read. Cheap: only an image's header is read.
std::optional<QSize> pictureSize(const QuestionDraft& question);

// The bytes of the picture file: the imported file unchanged for a picture used as it is, else
// the rendering as PNG (or as the picture name's JPEG or BMP). Throws quiz::QuizError BadImage when
// there is nothing to write.
QByteArray pictureFileBytes(const QuestionDraft& question, const Rendering& rendering);

}  // namespace testolet::editor
