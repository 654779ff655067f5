/*
 * An undo step that holds the whole set before and after an edit and hands one of them to apply_.
 * QUndoStack calls redo() on push, and that first call does nothing, so the edit must already be
 * in place.
 */
#include "editor/set_change.h"

namespace testolet::editor {

SetChange::SetChange(Apply apply, SetDraft before, SetDraft after, int currentBefore, int current,
                     const QString& what, int mergeKey)
    : QUndoCommand(what),
      apply_(std::move(apply)),
      before_(std::move(before)),
      after_(std::move(after)),
      currentBefore_(currentBefore),
      current_(current),
      mergeKey_(mergeKey) {}

void SetChange::undo() {
    apply_(before_, currentBefore_);
}

void SetChange::redo() {
    if (!first_) {
        apply_(after_, current_);
    }
    first_ = false;
}

int SetChange::id() const {
    return mergeKey_ < 0 ? -1 : mergeKey_;
}

bool SetChange::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetChange*>(other);
    // Only edits that stayed on the same question merge; before_ is kept, so one undo takes back
    // the whole run.
    if (next->currentBefore_ != current_ || next->current_ != current_) {
        return false;
    }
    after_ = next->after_;
    return true;
}

}  // namespace testolet::editor
