#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/annotationimport.h"
#include "app/recentfilelist.h"
#include "commands/commandtarget.h"
#include "common/messagesink.h"
#include "model/quorveldoc.h"
#include "problems/problemsink.h"
#include "settings/startfolderprompts.h"

class QWidget;

namespace qv {

class CLegendView;
class CMainFrame;
class CQuorvelView;
class UserPrompts;

class RecordFormatPage;

// The application: starts the program, keeps the one document with its file, and is the
// only place that knows both panes that share the main frame's client area, the text pane
// and the diagram pane. It handles New, Open, the recent files, Print Setup, Exit, About
// and the two View commands, and the update rules that depend on the shown pane or on
// whether the document is parsed.
class CQuorvelApp : public QObject, public CommandTarget {
    Q_OBJECT

public:
    CQuorvelApp(MessageSink& messages, UserPrompts& prompts);
    ~CQuorvelApp() override;

    // Builds the window and carries out the command line: no file gives a new untitled
    // document, a file opens it. False when the file cannot be opened (reported); the
    // window is then not shown.
    bool InitInstance(const QStringList& files);

    void OnViewCdsText();
    void OnViewDiagram();
    void OnFileNew();
    void OnFileOpen();
    // File > Import...: an annotation file's genes as records in a new untitled document.
    void OnFileImport();
    // Asks to save changes, then opens path; false when cancelled or failed (reported). An
    // annotation file is imported instead (ImportDocumentFile).
    bool OpenDocumentFile(const QString& path);
    // The import dialog for an annotation file, then its records as a new untitled document.
    bool ImportDocumentFile(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    // Before the document is replaced or closed: asks whether to save the changes.
    // False when the user cancels (or saving fails).
    bool SaveModified();
    void OnAppAbout();
    // Help, Record Format: the page, left open beside the window.
    void OnHelpRecordFormat();
    RecordFormatPage* FormatPage() const { return m_recordFormat; }
    // The file dialogs' seam as every command meets it: starting in the document's folder.
    settings::StartFolderPrompts& Prompts() { return m_folderPrompts; }

    CQuorvelDoc& Document() { return m_doc; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    const RecentFileList& RecentFiles() const { return m_recent; }
    // "Untitled", or the file name of the document's path.
    QString DocumentTitle() const;
    bool IsModified() const;

    CQuorvelView* m_pTextView = nullptr;
    CLegendView* m_pDiagramView = nullptr;
    bool m_bShowDiagram = false;

private:
    void RegisterCommands();
    void ShowPane(QWidget* target, bool diagram);
    // The document's state after New or Open, told to both panes.
    void InitialUpdateViews();
    bool DoSave(const QString& path);
    void RefreshTitle();
    void RefreshRecentFiles();
    void OnFilePrintSetup();
    // A row of the Problems list: its line, selected in the text pane.
    void GoToProblem(const problems::Problem& problem);
    // What the import could not carry over, as rows of the Problems list under the
    // annotation file's name, the count last; the list is shown.
    void ShowImportReport(const AnnotationImport::Outcome& outcome);
    // An import's records as a new untitled document, after asking to save changes; its
    // report listed and its count in the status bar. False when nothing was opened.
    bool OpenImported(AnnotationImport::Outcome outcome);

    MessageSink& m_messages;
    settings::StartFolderPrompts m_folderPrompts;
    UserPrompts& m_prompts;     // m_folderPrompts
    CQuorvelDoc m_doc;          // before the frame: the panes refer to it until they go
    CommandTarget m_docTarget;  // the document's place on the command route (Save, Save As)
    RecentFileList m_recent;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<problems::ProblemSink> m_problemSink;
    RecordFormatPage* m_recordFormat = nullptr;  // owned by the frame
    QString m_importSource;                      // the source of the last import's rows
};

}  // namespace qv
