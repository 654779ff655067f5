#pragma once

#include <QSize>
#include <QString>

namespace testolet::bench {

// Draws a question picture of the given size, as a teacher's scan might look: paper with a
// faint grain, lines of text, a figure and four numbered options; saves it as PNG at path.
// Returns the size of the file in bytes.
qint64 writeQuestionPicture(const QString& path, QSize size);

}  // namespace testolet::bench
