#pragma once

#include <string_view>

#include "textpane/bytetextcodec.h"
#include "textpane/editortextloader.h"
#include "textpane/textpanemode.h"
#include "search/textfinder.h"

class QPlainTextEdit;

namespace qv {

// The text pane's usual way: the content is the editor's text, decoded from the file's
// bytes and encoded back to them on the way out.
class EditorTextMode final : public TextPaneMode {
public:
    explicit EditorTextMode(QPlainTextEdit& editor)
        : m_editor(editor), m_finder(editor), m_loader(editor) {}

    // The editor's text from bytes, unmodified, the undo history afresh. A long text shows
    // its start at once and the rest follows from the event loop.
    void Load(std::string_view bytes);
    void Clear();
    // The whole of a text still loading, at once: before anything reads or edits it.
    void FinishLoading() { m_loader.Finish(); }
    bool Loading() const { return m_loader.Loading(); }
    // Whether the document change under way is more of the loaded text, not an edit.
    bool Appending() const { return m_loader.Appending(); }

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
    // Finishing a load changes nothing a reader of the text sees: readers finish it too.
    mutable EditorTextLoader m_loader;
    ByteTextCodec::LineBreak m_lineBreak = ByteTextCodec::LineBreak::Lf;
};

}  // namespace qv
