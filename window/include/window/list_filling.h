#pragma once

#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace testolet {

// The lines of the core as one text for a list: each line in Qt's line breaks, each followed by
// one '\n'. Built in one piece, not line by line, so that a long journal costs one conversion.
QString listText(const std::vector<std::string>& lines);

// Puts text, whole lines each ended by '\n', after all that the list holds and all that still
// waits to go into it. A text of a few thousand lines goes in at once; of a longer one the first
// lines go in at once and the rest in slices of whole lines between the frames that follow, so
// that the list shows at once and the window keeps answering while it takes a long journal.
// The list's undo history is given up for the insertion: a journal is no edit of the user's.
void appendLines(QPlainTextEdit& list, const QString& text);

// Drops what still waits to go into the list, as the list is emptied or hidden.
void dropWaitingLines(QPlainTextEdit& list);

// Whether some of the text given to appendLines has yet to go into the list.
bool linesWaiting(const QPlainTextEdit& list);

}  // namespace testolet
