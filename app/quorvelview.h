#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QFont>
#include <QPlainTextEdit>

#include "app/bytetextcodec.h"
#include "commands/commandtarget.h"
#include "common/messagesink.h"
#include "model/documentview.h"
#include "model/quorveldoc.h"

class QPrinter;

namespace qv {

class UserPrompts;

// The text pane: the CDS records as the user edits them. The document's content on disk
// is exactly this pane's text. It handles the edit, print and Parse commands.
class CQuorvelView : public QPlainTextEdit, public CommandTarget, public DocumentView {
    Q_OBJECT

public:
    CQuorvelView(CQuorvelDoc& doc, MessageSink& messages, UserPrompts& prompts,
                 QWidget* parent = nullptr);
    ~CQuorvelView() override;

    // At start-up and whenever a document is created or opened.
    void OnInitialUpdate();
    void OnUpdate(DocumentView* sender) override;
    using CommandTarget::OnUpdate;  // the update rules, besides the document's update

    // Plot, Parse: reads the stored lines, fills the document and shows the diagram.
    void OnParse();
    // Called after a parse that ran to its end (the application shows the diagram pane).
    void SetShowDiagram(std::function<void()> showDiagram) {
        m_showDiagram = std::move(showDiagram);
    }

    // The document's content as the bytes of its file, and the other way round. Loading
    // leaves the text unmodified; the undo history starts afresh.
    std::string TextBytes() const;
    void LoadBytes(std::string_view bytes);
    void ClearText();

    int Line() const { return m_nLine; }
    int Column() const { return m_nColumn; }
    // "Ln %d, Col %d", counted from 1.
    QString LocationText() const;

    // The printer that Print, Print Preview and Print Setup share.
    QPrinter& Printer();
    void PrintTo(QPrinter& printer);

Q_SIGNALS:
    void LocationChanged(const QString& text);
    // Something that an enable or check rule depends on changed.
    void CommandStateChanged();
    void FileDropped(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RegisterCommands();
    // Reads the selection start into m_nLine and m_nColumn and shows them.
    void OnCaretMessage();
    void UpdateLocationPane();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    CQuorvelDoc& m_doc;
    MessageSink& m_messages;
    UserPrompts& m_prompts;
    std::function<void()> m_showDiagram;
    std::unique_ptr<QPrinter> m_printer;
    ByteTextCodec::LineBreak m_lineBreak = ByteTextCodec::LineBreak::Lf;

    QFont m_fontText;
    bool m_bFontCreated = false;
    bool m_bClipboardHasText = false;
    int m_nLine = 0;
    int m_nColumn = 0;
};

}  // namespace qv
