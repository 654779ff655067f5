#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace testolet::editor {

// The set that a folder already holds, as a save into it would replace it.
struct SetInFolder {
    QString title;
    int questions = 0;
    bool readable = true;  // false: a file of it cannot be read, the title says which
};

// The set in folder from its source file or «Коды.txt»; nothing when it holds neither.
std::optional<SetInFolder> setInFolder(const QString& folder);

// A warning box whose text is shown as it stands, never as rich text.
void showPlainWarning(QWidget* parent, const QString& text);

// The questions the editor asks before it could lose a teacher's work. Each is a modal box with
// the text shown as plain text; true for the button that goes on, whose object name is
// "proceed".

// A source that cannot be read, in a folder that has «Коды.txt»: open the set from that?
bool askOpenFromQuestionFile(QWidget* parent, const QString& error);
// «Коды.txt» whose line 1 has an unquoted comma: take the whole line as the title?
bool askWholeLineAsTitle(QWidget* parent, const QString& error, const QString& wholeLine);
// Saving into a folder that holds a set the editor did not open: replace it?
bool askReplaceSet(QWidget* parent, const QString& folder, const SetInFolder& there);

}  // namespace testolet::editor
