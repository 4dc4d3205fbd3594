#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "textpane/largetextbuffer.h"
#include "textpane/textpanemode.h"

class QFont;
class QLabel;
class QWidget;

namespace qv {

class LargeTextView;

// The text pane's way for a file too large to edit: the file's bytes kept as they are and
// shown read-only in a LargeTextView under a line that says so, with a link to edit the
// file anyway. The pane widget is a child of the parent given, covering it when placed.
class LargeTextMode final : public TextPaneMode {
public:
    LargeTextMode(FileBytes bytes, QWidget& parent);
    ~LargeTextMode() override;
    LargeTextMode(const LargeTextMode&) = delete;
    LargeTextMode& operator=(const LargeTextMode&) = delete;

    QWidget& Pane() const { return *m_pane; }
    LargeTextView& View() const { return *m_view; }
    // The line over the text; its link asks to edit the file anyway.
    QLabel& Notice() const { return *m_notice; }
    // The bytes, moved out: the mode shows nothing after this and is to go.
    FileBytes TakeBytes();
    // "This file (104.9 MB) is shown read-only because of its size. Edit anyway"
    static QString NoticeText(std::size_t bytes);

    std::string Bytes() const override { return std::string(m_buffer.Bytes()); }
    std::optional<std::string_view> HeldBytes() const override { return m_buffer.Bytes(); }
    bool IsEmpty() const override { return m_buffer.Bytes().empty(); }
    int LineCount() const override;
    TextLocation SelectionStart() const override;
    bool HasSelection() const override;
    bool GoToLine(int line, bool selectLine) override;
    search::FindOutcome Find(const QString& text, search::FindStep step) override;
    void Copy() override;
    bool Print(QPagedPaintDevice& device, RenderProgress* progress) override;

private:
    std::size_t OffsetOf(int line, int column) const;
    // The line and column of a byte offset; false when the offset falls inside a character.
    bool PointOf(std::size_t offset, int& line, int& column) const;
    // A match of needle that starts and ends between characters.
    std::optional<std::size_t> FindWhole(const std::string& needle, std::size_t from,
                                         bool backward) const;

    LargeTextBuffer m_buffer;  // before the widgets, which show it
    std::unique_ptr<QWidget> m_pane;
    QLabel* m_notice = nullptr;
    LargeTextView* m_view = nullptr;
};

}  // namespace qv
