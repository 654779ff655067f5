#pragma once

class QLabel;

namespace testolet::testing {

// Whether label shows its text as plain text: it looks exactly like a twin that has the same
// text, font, colours, frame, alignment, wrapping, margins, style sheet and size and shows its
// text as plain text. Markup in the text tells the two apart when the label renders rich text.
bool rendersAsPlainText(QLabel& label);

}  // namespace testolet::testing
