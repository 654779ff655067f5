#pragma once

#include <QList>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace testolet::editor {

// The readable form in which the source file stores a typed text: "v_0", "10^5 Па", "x^2",
// "v_{max}", "10^{-19}"; a backslash takes the next character literally ("a\_b" is "a_b").
// Greek letters and symbols (Δ λ ° ≈ √ →) are stored as they are.
enum class Script { Normal, Sub, Super };

struct Run {
    QString text;
    Script script = Script::Normal;
    bool operator==(const Run&) const = default;
};

QList<Run> parseMarkup(const QString& markup);
// The shortest markup of runs: one character after _ or ^ without braces where that is enough.
QString toMarkup(const QList<Run>& runs);

// HTML for QTextDocument, line ends as <br>.
QString toHtml(const QList<Run>& runs);
// Plain text for the picture's description, as a pupil reads the picture: sub- and superscript
// digits and signs as their Unicode characters (v₀, 10⁵), words of an index after a space
// ("h max"), of a power after «в степени»; no markup characters.
QString toPlainText(const QList<Run>& runs);

// What an editor's document shows, as runs (its sub- and superscript character formats), and
// the runs put into a document through a cursor.
QList<Run> runsOf(const QTextDocument& document);
void insertRuns(QTextCursor& cursor, const QList<Run>& runs);

}  // namespace testolet::editor
