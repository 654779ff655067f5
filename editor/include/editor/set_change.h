#pragma once

#include <QUndoCommand>
#include <functional>

#include "editor/question.h"

namespace testolet::editor {

// One step of the editor's undo stack: the whole set before and after it, and the question
// shown before and after it. Typing into one field of one question merges into a single step:
// steps with the same merge key (not -1) on the same question become one.
class SetChange : public QUndoCommand {
  public:
    // What undo and redo call to show a set with its current question.
    using Apply = std::function<void(const SetDraft& set, int current)>;

    // The window already shows after when the step is pushed, so the first redo does nothing.
    SetChange(Apply apply, SetDraft before, SetDraft after, int currentBefore, int current,
              const QString& what, int mergeKey);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    Apply apply_;
    SetDraft before_;
    SetDraft after_;
    int currentBefore_;  // the question shown before the change, and after it
    int current_;
    int mergeKey_;
    bool first_ = true;
};

}  // namespace testolet::editor
