#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QMainWindow>
#include <QTimer>

#include "commands/commandtarget.h"
#include "diagramview/legendviewhost.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;

namespace qv::problems {
class ProblemListModel;
class ProblemsDock;
}  // namespace qv::problems
namespace qv::search {
class FindBar;
}

namespace qv {

class CMainToolBar;

// The program's one top-level window: menu, fixed toolbar with the zoom combo box,
// status bar, and the client area that the shown pane fills. Every menu item, toolbar
// button and key goes through the command route (active pane, document, frame,
// application); the route's update rules set what is enabled and checked.
class CMainFrame : public QMainWindow, public CommandTarget, public LegendViewHost {
    Q_OBJECT

public:
    CMainFrame(MessageSink& messages, UserPrompts& prompts, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The route after the active pane: the document's and the application's targets.
    void SetRouteTargets(const CommandTarget* document, const CommandTarget* application);

    // The client area holds every pane; one is shown at a time.
    void AddPane(QWidget* pane);
    QWidget* GetActiveView() const { return m_pActiveView; }
    // Shows pane in the client area, makes it the active view and gives it the focus.
    void SetActiveView(QWidget* pane);

    // Runs a command on the route and refreshes the command states.
    bool Execute(int id);
    // The enable and check state of a command as the route decides it now.
    CommandUI QueryCommand(int id) const;
    // Applies the route's rules to every action and control.
    void UpdateCommandUI();
    // The same, once, when the event loop is next idle.
    void ScheduleCommandUIUpdate();

    QAction* Action(int id) const;
    QMenu* Menu(int index) const { return m_menus.at(static_cast<std::size_t>(index)); }
    CMainToolBar* ToolBar() const { return m_wndToolBar; }
    QLabel* LocationPane() const { return m_location; }
    QLabel* MessagePane() const { return m_message; }
    QLabel* CoordinatesPane() const { return m_coordinates; }
    // The find bar under the panes, shared by both.
    qv::search::FindBar* FindBar() const { return m_findBar; }
    // The Problems list: its rows and the dock under the panes that shows them.
    qv::problems::ProblemListModel& Problems() { return *m_problems; }
    qv::problems::ProblemsDock* ProblemsDock() const { return m_problemsDock; }
    void ShowProblems();

    // "TITLE - Quorvel", with the modified mark when the document has unsaved changes.
    void SetDocumentTitle(const QString& title);
    void SetLocationText(const QString& text);
    // Says where a command put its result, in the message pane, for a few seconds; the
    // idle text waits until then, anything else takes the pane at once.
    void ShowFeedback(const QString& text) override;
    static constexpr int kFeedbackMilliseconds = 5000;
    // The file entries under File (at most four).
    void SetRecentFiles(const QStringList& paths);
    // Asked before the window closes; false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

    // LegendViewHost
    QComboBox* ZoomCombo() override;
    void SetMessageText(const QString& text) override;
    void SetCoordinatesText(const QString& text) override;
    void StyleChanged(const DiagramSettings& style) override;
    void ListFileMessages(const QStringList& files,
                          const std::vector<FileMessage>& messages) override;
    MessageSink& Messages() override { return m_messages; }
    UserPrompts& Prompts() override { return m_prompts; }

Q_SIGNALS:
    void FileDropped(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    QAction* MakeAction(int id);
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RegisterCommands();
    void OnEditFind();
    std::vector<const CommandTarget*> Route() const;

    MessageSink& m_messages;
    UserPrompts& m_prompts;
    const CommandTarget* m_documentTarget = nullptr;
    const CommandTarget* m_applicationTarget = nullptr;
    std::function<bool()> m_closeQuery;

    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_menus;
    std::vector<QAction*> m_recentActions;
    QStackedWidget* m_panes = nullptr;
    QWidget* m_pActiveView = nullptr;
    bool m_updatePending = false;

    CMainToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_coordinates = nullptr;
    QTimer m_feedbackTimer;
    QString m_feedback;
    qv::search::FindBar* m_findBar = nullptr;
    qv::problems::ProblemListModel* m_problems = nullptr;
    qv::problems::ProblemsDock* m_problemsDock = nullptr;
    bool m_bProblemsSized = false;
    QLabel* m_capsLock = nullptr;
    QLabel* m_numLock = nullptr;
};

}  // namespace qv
