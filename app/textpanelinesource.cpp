#include "app/textpanelinesource.h"

#include <QTextBlock>
#include <QTextDocument>

#include "app/bytetextcodec.h"

namespace qv {

TextPaneLineSource::TextPaneLineSource(const QTextDocument& document) {
    m_lines.reserve(static_cast<std::size_t>(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        std::string line;
        ByteTextCodec::AppendLine(block.text(), line);
        m_lines.push_back(std::move(line));
    }
    // The document always ends in one block separator of its own: no characters at all
    // means a single empty block.
    m_empty = document.characterCount() <= 1;
}

}  // namespace qv
