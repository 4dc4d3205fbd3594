#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parse/linesource.h"

class QTextDocument;

namespace qv {

// The text pane's stored lines (one per text block, whole however the pane wraps it) as
// the bytes they would have in the file, one '\n' between two lines and none after the
// last, so that Parse reads what Save would write: ForEachBufferLine gives the blocks back
// one by one. (A block that ends in a CR byte loses it to the break there; Parse trims
// white space off every line, so it reads that line the same.) The document's text is
// taken in one piece and turned into bytes in one pass. An empty document gives no bytes.
std::string TextPaneBytes(const QTextDocument& document);

// The same bytes split into the blocks' lines, each kept whole (a CR at its end included).
class TextPaneLineSource final : public LineSource {
public:
    explicit TextPaneLineSource(const QTextDocument& document);

    std::size_t LineCount() const override { return m_lines.size(); }
    std::string_view Line(std::size_t index) const override { return m_lines[index]; }
    bool IsEmpty() const override { return m_empty; }

private:
    std::string m_bytes;
    std::vector<std::string_view> m_lines;
    bool m_empty = true;
};

}  // namespace qv
