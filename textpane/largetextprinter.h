#pragma once

class QFont;
class QPrinter;

namespace qv {

class LargeTextBuffer;

// Prints the buffer's lines page by page as the text pane prints its text: in the pane's
// font (sized for a screen of pixelsPerInchY), wrapped to the page width, a line that
// does not fit on what is left of a page going on to the next; only the printer's page
// range when it has one. One line is laid out at a time, so memory does not grow with the
// text.
void PrintLargeText(const LargeTextBuffer& buffer, const QFont& font, int pixelsPerInchY,
                    QPrinter& printer);

}  // namespace qv
