#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "search/findtarget.h"

class QPagedPaintDevice;

namespace qv {

class RenderProgress;

// A place in the text pane: its line and column, counted from 0.
struct TextLocation {
    int line = 0;
    int column = 0;
};

// How the text pane holds its content: as the text of its editor, or, for a file too
// large to edit, as the file's bytes in a read-only viewer. The pane's commands and its
// caret read-out go through this, whichever it is.
class TextPaneMode {
public:
    virtual ~TextPaneMode() = default;

    // The content as the bytes of its file.
    virtual std::string Bytes() const = 0;
    // The bytes themselves, where the mode keeps them (Parse reads them in place).
    virtual std::optional<std::string_view> HeldBytes() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual int LineCount() const = 0;
    // The selection's first character, whichever end the caret is at.
    virtual TextLocation SelectionStart() const = 0;
    virtual bool HasSelection() const = 0;
    // The caret at the start of a line counted from 1, the line selected when asked, near
    // the middle of the pane; false when there is no such line.
    virtual bool GoToLine(int line, bool selectLine) = 0;
    virtual search::FindOutcome Find(const QString& text, search::FindStep step) = 0;
    virtual void Copy() = 0;
    // Prints the content page by page on a printer (or a PDF writer standing in for one),
    // telling progress, where given, how far it has come; false when it stopped the printing.
    virtual bool Print(QPagedPaintDevice& device, RenderProgress* progress) = 0;
};

}  // namespace qv
