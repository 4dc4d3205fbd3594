#pragma once

#include <string_view>

#include "textpane/bytetextcodec.h"
#include "textpane/textpanemode.h"
#include "search/textfinder.h"

class QPlainTextEdit;

namespace qv {

// The text pane's usual way: the content is the editor's text, decoded from the file's
// bytes and encoded back to them on the way out.
class EditorTextMode final : public TextPaneMode {
public:
    explicit EditorTextMode(QPlainTextEdit& editor) : m_editor(editor), m_finder(editor) {}

    // The editor's text from bytes, unmodified, the undo history afresh.
    void Load(std::string_view bytes);
    void Clear();

    std::string Bytes() const override;
    std::optional<std::string_view> HeldBytes() const override { return std::nullopt; }
    bool IsEmpty() const override;
    int LineCount() const override;
    TextLocation SelectionStart() const override;
    bool HasSelection() const override;
    bool GoToLine(int line, bool selectLine) override;
    search::FindOutcome Find(const QString& text, search::FindStep step) override;
    void Copy() override;
    bool Print(QPagedPaintDevice& device, RenderProgress* progress) override;

private:
    QPlainTextEdit& m_editor;
    search::TextFinder m_finder;
    ByteTextCodec::LineBreak m_lineBreak = ByteTextCodec::LineBreak::Lf;
};

}  // namespace qv
