#pragma once

class QFont;
class QPagedPaintDevice;

namespace qv {

class LargeTextBuffer;
class RenderProgress;

// Prints the buffer's lines page by page as the text pane prints its text: in the pane's
// font (sized for a screen of pixelsPerInchY), wrapped to the page width, a line that
// does not fit on what is left of a page going on to the next; only the device's page
// ranges when it has some. One line is laid out at a time, so memory does not grow with the
// text. With progress set it is told how far the lines have come; when it answers false the
// printing stops there (a printer's job is aborted) and false is returned.
bool PrintLargeText(const LargeTextBuffer& buffer, const QFont& font, int pixelsPerInchY,
                    QPagedPaintDevice& device, RenderProgress* progress = nullptr);

}  // namespace qv
