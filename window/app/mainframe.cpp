/*
 * Builds the main window and keeps its menus, toolbar, panes and status bar in step with the
 * command route. The constructor makes one QAction per row of the command table, and triggering it
 * enters Execute, which asks the route whether the command is enabled, runs it there and refreshes
 * the shown states. Changes from elsewhere ask for a deferred refresh, so a burst of them costs
 * one pass. One message label serves idle text, timed feedback and what the panes write;
 * m_feedbackTimer decides whether idle text may replace feedback.
 */
#include "app/mainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "textpane/droppedfile.h"
#include "app/maintoolbar.h"
#include "commands/commandids.h"
#include "commands/commandtable.h"
#include "problems/problemlistmodel.h"
#include "problems/problemsdock.h"
#include "search/findbar.h"
#include "settings/stylestore.h"

// The pictures live in this library; a static library's resources need asking for, and
// from outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace qv {

namespace {

// SetMessageText compares against this text, so a caller that passes exactly these words is asking
// for the idle state, not for a message.
const char* const kIdleMessage = "Ready";

// The commands whose actions can carry a check mark; setChecked has no effect on an action left
// out here, whatever its update rule says. The two range tests rely on the ids of each group being
// consecutive.
bool IsCheckCommand(int id) {
    return id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR || id == ID_VIEW_CDSTEXT ||
           id == ID_VIEW_DIAGRAM || id == ID_PLOT_PARSE || id == ID_VIEW_PROBLEMS ||
           id == ID_VIEW_FIT_NAMES || id == ID_PLOT_SHORTEN_INTRONS ||
           (id >= ID_PLOT_ALIGN_ROW && id <= ID_PLOT_ALIGN_GENOME) ||
           (id >= ID_PLOT_EXON_NUMBERS_OFF && id <= ID_PLOT_EXON_NUMBERS_ALL) ||
           id == ID_PLOT_TREE_CLADOGRAM || id == ID_PLOT_TREE_SUPPORT;
}

// A status pane with a sunken frame, its text centred.
QLabel* MakePane(const QString& text, QWidget* parent) {
    auto* pane = new QLabel(text, parent);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setContentsMargins(4, 0, 4, 0);
    return pane;
}

}  // namespace

CMainFrame::CMainFrame(MessageSink& messages, UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_messages(messages), m_prompts(prompts) {
    // Comes before setWindowIcon, whose ":/" path is found only once the resources are registered.
    InitResources();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel-48.png")));
    setAcceptDrops(true);
    // The client area: the shown pane, and under it the find bar while it is open.
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_panes = new QStackedWidget(client);
    column->addWidget(m_panes, 1);
    m_findBar = new qv::search::FindBar(client);
    column->addWidget(m_findBar);
    setCentralWidget(client);

    m_problems = new qv::problems::ProblemListModel(this);
    m_problemsDock = new qv::problems::ProblemsDock(*m_problems, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problemsDock);
    m_problemsDock->hide();
    connect(m_problemsDock, &QDockWidget::visibilityChanged, this,
            &CMainFrame::ScheduleCommandUIUpdate);

    m_feedbackTimer.setSingleShot(true);
    connect(&m_feedbackTimer, &QTimer::timeout, this, [this] {
        // While a menu or button prompt covers the label, leave it alone: the messageChanged
        // handler in BuildStatusBar puts the idle text back when the prompt goes, as the timer has
        // stopped by then.
        if (m_wndStatusBar->currentMessage().isEmpty()) {
            m_message->setText(QString::fromUtf8(kIdleMessage));
        }
    });

    // The actions come first because the menus and the toolbar look them up by id and would get
    // null for one not yet made.
    for (const CommandInfo& info : CommandTable()) {
        MakeAction(info.id);
    }
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    RegisterCommands();
    SetDocumentTitle(QStringLiteral("Untitled"));
    resize(800, 600);
}

CMainFrame::~CMainFrame() {
    // The dock hides as the window's children go, after this class is gone.
    disconnect(m_problemsDock, nullptr, this, nullptr);
}

// Turns one table row into an action owned by the frame. The row is used unchecked, so id must be
// in the command table.
QAction* CMainFrame::MakeAction(int id) {
    const CommandInfo* info = FindCommand(id);
    auto* action = new QAction(QString::fromUtf8(info->menuText), this);
    if (*info->keys != '\0') {
        QList<QKeySequence> keys;
        // One command may have several keys, parted by a semicolon and a space: "Ctrl+C; Ctrl+Ins"
        // becomes two shortcuts. The portable format reads key names the same way on each platform
        // and in each language.
        for (const QString& key : QString::fromUtf8(info->keys).split(QStringLiteral("; "))) {
            keys.append(QKeySequence(key, QKeySequence::PortableText));
        }
        action->setShortcuts(keys);
    }
    action->setStatusTip(QString::fromUtf8(info->prompt));
    if (*info->tip != '\0') {
        action->setToolTip(QString::fromUtf8(info->tip));
    }
    if (*info->icon != '\0') {
        action->setIcon(QIcon(QString::fromUtf8(info->icon)));
    }
    action->setCheckable(IsCheckCommand(id));
    // Keeps Qt on macOS from moving the item to the application menu on the strength of its
    // wording.
    action->setMenuRole(QAction::NoRole);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    // Keys without a menu item still work anywhere in the window.
    addAction(action);
    m_actions[id] = action;
    return action;
}

// Null for an id without an action; BuildMenus and BuildToolBar pass the result straight on, so
// the ids they list need a row in the command table.
QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
    // Zero stands for a separator in the id lists, here and in BuildToolBar, so a command with id
    // 0 could not be placed in either.
    constexpr int kSeparator = 0;
    const auto addMenu = [this](const char* title, std::initializer_list<int> ids) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));
        for (int id : ids) {
            if (id == kSeparator) {
                menu->addSeparator();
            } else {
                menu->addAction(Action(id));
            }
        }
        // Refreshes before the menu appears, so it opens with current states even if a scheduled
        // update has not run yet.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        m_menus.push_back(menu);
    };
    addMenu("&File", {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_IMPORT, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                      kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                      kSeparator, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2,
                      ID_FILE_MRU_FILE1 + 3, kSeparator, ID_APP_EXIT});
    addMenu("&Edit", {ID_EDIT_UNDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                      kSeparator, ID_EDIT_FIND, ID_EDIT_GOTO_LINE});
    addMenu("&Plot", {ID_PLOT_PARSE,
                      kSeparator,
                      ID_PLOT_SCALE,
                      ID_PLOT_COLOR,
                      ID_PLOT_FONT,
                      ID_PLOT_SHORTEN_INTRONS,
                      ID_PLOT_RESET_STYLE,
                      kSeparator,
                      ID_PLOT_ALIGN_ROW,
                      ID_PLOT_ALIGN_START,
                      ID_PLOT_ALIGN_STOP,
                      ID_PLOT_ALIGN_GENOME,
                      kSeparator,
                      ID_PLOT_EXON_NUMBERS_OFF,
                      ID_PLOT_EXON_NUMBERS_CDS,
                      ID_PLOT_EXON_NUMBERS_ALL,
                      ID_PLOT_GENE_COLORS,
                      ID_PLOT_CLEAR_GENE_COLORS,
                      kSeparator,
                      ID_PLOT_TREE,
                      ID_PLOT_FEATURES,
                      ID_PLOT_TREE_CLADOGRAM,
                      ID_PLOT_TREE_SUPPORT,
                      ID_PLOT_CLEAR_FAMILY,
                      kSeparator,
                      ID_PLOT_SAVE_BITMAP,
                      ID_PLOT_SAVE_EMF,
                      ID_PLOT_EXPORT_FIGURE});
    addMenu("&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_PROBLEMS, kSeparator,
                      ID_VIEW_CDSTEXT, ID_VIEW_DIAGRAM, kSeparator, ID_VIEW_ZOOM_IN,
                      ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_100, ID_VIEW_ZOOM_FIT, ID_VIEW_FIT_NAMES});
    addMenu("&Help", {ID_HELP_RECORD_FORMAT, kSeparator, ID_APP_ABOUT});

    for (int i = 0; i < 4; ++i) {
        m_recentActions.push_back(Action(ID_FILE_MRU_FILE1 + i));
    }
    // Needs m_recentActions filled by the loop above; turns the four entries into one visible
    // placeholder.
    SetRecentFiles({});
}

void CMainFrame::BuildToolBar() {
    m_wndToolBar = new CMainToolBar(this);
    m_wndToolBar->setWindowTitle(QStringLiteral("Toolbar"));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    for (int id : std::initializer_list<int>{
             ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
             0, ID_VIEW_CDSTEXT, ID_PLOT_PARSE, ID_VIEW_DIAGRAM, ID_PLOT_COLOR, ID_PLOT_FONT}) {
        if (id == 0) {
            m_wndToolBar->addSeparator();
        } else {
            m_wndToolBar->addAction(Action(id));
        }
    }

    auto* combo = new QComboBox(m_wndToolBar);
    combo->setObjectName(QStringLiteral("ZoomCombo"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);  // typed text is a zoom, not a new item
    // An editable combo box completes typed text to the first item it starts: "15" would
    // become "150%" and Enter take that. The field takes what was typed.
    combo->setCompleter(nullptr);
    combo->setDuplicatesEnabled(true);
    combo->setFixedWidth(80);
    combo->setMaxVisibleItems(8);
    combo->addItems({"10%", "25%", "50%", "75%", "100%", "150%", "200%", "500%"});
    // Index 4 is "100%"; keep it in step when the list above changes.
    combo->setCurrentIndex(4);
    const CommandInfo* info = FindCommand(ID_ZOOM_COMBO);
    combo->setToolTip(QString::fromUtf8(info->tip));
    combo->setStatusTip(QString::fromUtf8(info->prompt));
    // A pick from the list is a selection change; Enter in the field is the OK command.
    connect(combo, &QComboBox::activated, this, [this] { Execute(ID_ZOOM_COMBO); });
    // The keys of a real keyboard reach the combo box, which hands them to its field
    // directly (past any filter); keys sent to the field itself arrive there. Watch both,
    // and take Enter at the first, so it runs the command once.
    m_wndToolBar->addWidget(combo);
    // Set before the filters go in, since eventFilter finds the combo box through this pointer.
    m_wndToolBar->m_wndZoomCombo = combo;
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
}

void CMainFrame::BuildStatusBar() {
    m_wndStatusBar = statusBar();
    m_message = new QLabel(QString::fromUtf8(kIdleMessage), m_wndStatusBar);
    m_message->setContentsMargins(2, 0, 2, 0);
    m_wndStatusBar->addWidget(m_message, 1);
    // The coordinates of the element under the mouse; empty elsewhere.
    m_coordinates = MakePane(QString(), m_wndStatusBar);
    m_coordinates->setObjectName(QStringLiteral("CoordinatesPane"));
    // Room for two ten-digit positions with their separators plus 16 pixels, so the pane keeps its
    // width as ordinary coordinates come and go.
    m_coordinates->setMinimumWidth(m_coordinates->fontMetrics().horizontalAdvance(
                                       QStringLiteral("0,000,000,000..0,000,000,000")) +
                                   16);
    m_wndStatusBar->addPermanentWidget(m_coordinates);
    m_location = MakePane(QStringLiteral("Location"), m_wndStatusBar);
    m_wndStatusBar->addPermanentWidget(m_location);
    SetLocationText(QStringLiteral("Location"));
    // The lock states cannot be read portably here; the panes show greyed.
    m_capsLock = MakePane(QStringLiteral("CAP"), m_wndStatusBar);
    m_capsLock->setEnabled(false);
    m_wndStatusBar->addPermanentWidget(m_capsLock);
    m_numLock = MakePane(QStringLiteral("NUM"), m_wndStatusBar);
    m_numLock->setEnabled(false);
    m_wndStatusBar->addPermanentWidget(m_numLock);
    // When a menu or button prompt goes, the idle text comes back.
    connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        // Empty text means the temporary message has gone. Feedback whose time is still running
        // returns from m_feedback; otherwise the label falls back to the idle text, also over a
        // message set through SetMessageText.
        if (text.isEmpty()) {
            m_message->setText(m_feedbackTimer.isActive() ? m_feedback
                                                          : QString::fromUtf8(kIdleMessage));
        }
    });
}

void CMainFrame::RegisterCommands() {
    // isHidden tells whether the bar itself was hidden, while isVisible would also be false
    // whenever the window is not shown. Passing it to setVisible makes the toggle, and the check
    // rule below reads the same state.
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(m_wndToolBar->isHidden()); });
    OnUpdate(ID_VIEW_TOOLBAR, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(!m_wndToolBar->isHidden());
    });
    OnCommand(ID_VIEW_STATUS_BAR,
              [this] { m_wndStatusBar->setVisible(m_wndStatusBar->isHidden()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(!m_wndStatusBar->isHidden());
    });
    // Find works in whichever pane is shown, on what that pane shows.
    OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
    OnUpdate(ID_EDIT_FIND, [this](CommandUI& ui) {
        // The cast goes across from QWidget to FindTarget: it gives null, and so a disabled Find,
        // when no pane is active or the active one does not implement that interface.
        ui.Enable(dynamic_cast<qv::search::FindTarget*>(m_pActiveView) != nullptr);
    });
    OnCommand(ID_VIEW_PROBLEMS, [this] { m_problemsDock->setVisible(m_problemsDock->isHidden()); });
    OnUpdate(ID_VIEW_PROBLEMS, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(!m_problemsDock->isHidden());
    });
}

void CMainFrame::OnEditFind() {
    auto* target = dynamic_cast<qv::search::FindTarget*>(m_pActiveView);
    if (target != nullptr) {
        m_findBar->SetReturnFocus(m_pActiveView);
        m_findBar->Open(target);
    }
}

// Replaces the listed files' old rows with the new messages. A file in files without a message
// just loses its rows, and the dock opens only if there is something to show. Rows that count
// lines of the text pane are of another kind and are not asked to go.
void CMainFrame::ListFileMessages(const QStringList& files,
                                  const std::vector<FileMessage>& messages) {
    for (const QString& file : files) {
        m_problems->ClearSource(file, qv::problems::LineOf::File);
    }
    for (const FileMessage& message : messages) {
        m_problems->Add({message.file, message.line, message.text, qv::problems::LineOf::File});
    }
    if (!messages.empty()) {
        ShowProblems();
    }
}

void CMainFrame::ShowProblems() {
    m_problemsDock->show();
    // Sized on the first call only, so a height the user drags the dock to later is kept. With a
    // font 16 pixels high the request is for 160 pixels.
    if (!m_bProblemsSized) {
        // A strip of about eight rows the first time, leaving the pane most of the window.
        resizeDocks({m_problemsDock}, {m_problemsDock->fontMetrics().height() * 10}, Qt::Vertical);
        m_bProblemsSized = true;
    }
    m_problemsDock->raise();
    ScheduleCommandUIUpdate();
}

// The frame keeps these pointers without owning them and reads them on each query, so both targets
// must outlive its use of them.
void CMainFrame::SetRouteTargets(const CommandTarget* document, const CommandTarget* application) {
    m_documentTarget = document;
    m_applicationTarget = application;
}

// The first pane added becomes the active view; later ones stay behind it until SetActiveView is
// called.
void CMainFrame::AddPane(QWidget* pane) {
    m_panes->addWidget(pane);
    if (m_pActiveView == nullptr) {
        SetActiveView(pane);
    }
}

// The pane must not be null and must already have been added with AddPane, as the stack can only
// show a widget it holds. Focus is set after the find bar has closed and the pane is current, so
// that the new pane ends up with it.
void CMainFrame::SetActiveView(QWidget* pane) {
    // The bar searched the pane going out of sight.
    if (m_pActiveView != pane && !m_findBar->isHidden()) {
        m_findBar->SetReturnFocus(nullptr);
        m_findBar->Close();
    }
    m_panes->setCurrentWidget(pane);
    m_pActiveView = pane;
    pane->setFocus(Qt::OtherFocusReason);
    pane->update();
    ScheduleCommandUIUpdate();
}

// Built afresh for each query, so a pane switch counts from the next command on. The order is the
// order of precedence offered to the router. The first entry is null when there is no active pane
// or it is not a CommandTarget.
std::vector<const CommandTarget*> CMainFrame::Route() const {
    return {dynamic_cast<const CommandTarget*>(m_pActiveView), m_documentTarget, this,
            m_applicationTarget};
}

bool CMainFrame::Execute(int id) {
    // As the menus and keys show it: a command its rules disable does not run, even when
    // a key reaches it before the shown states have caught up.
    if (!QueryCommand(id).IsEnabled()) {
        // A click has already flipped the mark of a checkable action; this refresh sets it back to
        // what the rules say.
        UpdateCommandUI();
        return false;
    }
    const bool ran = CommandRouter::Execute(Route(), id);
    // Running the command may have changed what is enabled or checked, so the states are applied
    // at once instead of being scheduled.
    UpdateCommandUI();
    return ran;
}

CommandUI CMainFrame::QueryCommand(int id) const {
    return CommandRouter::Update(Route(), id);
}

void CMainFrame::UpdateCommandUI() {
    // Cleared first: a scheduled update still waiting then finds nothing to do, and a request made
    // during this pass can schedule a new one.
    m_updatePending = false;
    for (const auto& [id, action] : m_actions) {
        const CommandUI ui = QueryCommand(id);
        action->setEnabled(ui.IsEnabled());
        if (ui.checked.has_value()) {
            // setChecked does not emit triggered, so applying a state here does not run the
            // command. Without a check value from the route the mark stays as it is.
            action->setChecked(*ui.checked);
        }
    }
    ZoomCombo()->setEnabled(QueryCommand(ID_ZOOM_COMBO).IsEnabled());
}

void CMainFrame::ScheduleCommandUIUpdate() {
    // Three calls in a row start one timer and lead to one update. If Execute refreshes in the
    // meantime, the timer finds the flag cleared and skips its turn.
    if (!m_updatePending) {
        m_updatePending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_updatePending) {
                UpdateCommandUI();
            }
        });
    }
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    // Qt shows "[*]" as the modified mark while setWindowModified(true) holds and as nothing
    // otherwise: "a.txt" reads "a.txt* - Quorvel" when changed, on platforms that use the
    // asterisk.
    setWindowTitle(title + QStringLiteral("[*] - Quorvel"));
}

void CMainFrame::SetLocationText(const QString& text) {
    m_location->setText(text);
    const int width = m_location->fontMetrics().horizontalAdvance(text) + 16;
    // The pane grows but does not shrink, so its neighbours do not jump about as the caret moves:
    // a text 90 pixels wide sets the minimum to 106, and a later one of 50 leaves it there.
    m_location->setMinimumWidth(std::max(width, m_location->minimumWidth()));
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    for (int i = 0; i < static_cast<int>(m_recentActions.size()); ++i) {
        QAction* action = m_recentActions[static_cast<std::size_t>(i)];
        if (i < paths.size()) {
            QString shown = QDir::toNativeSeparators(paths[i]);
            // A single "&" would mark the next letter as the menu key; doubled, it shows as
            // itself. The second path "/R&D/a.txt" becomes "&2 /R&&D/a.txt". The path is filled in
            // last, so a "%1" inside it is not taken for a placeholder.
            shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            action->setVisible(true);
        } else {
            // With no files the first entry stays as the disabled "Recent File" placeholder.
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0);
        }
    }
    // Deferred, not immediate: the constructor gets here from BuildMenus before the toolbar
    // exists, and UpdateCommandUI goes through the toolbar to reach the zoom box.
    ScheduleCommandUIUpdate();
}

QComboBox* CMainFrame::ZoomCombo() {
    return m_wndToolBar->m_wndZoomCombo;
}

void CMainFrame::SetMessageText(const QString& text) {
    // While feedback is showing, the idle text is dropped; other text ends the feedback early and
    // takes the label.
    if (m_feedbackTimer.isActive()) {
        if (text == QString::fromUtf8(kIdleMessage)) {
            return;
        }
        m_feedbackTimer.stop();
    }
    // Clear first, then write: clearing a prompt runs the messageChanged handler, which would put
    // the idle text over a message already set. ShowFeedback keeps the same order.
    m_wndStatusBar->clearMessage();
    m_message->setText(text);
}

void CMainFrame::ShowFeedback(const QString& text) {
    // Kept apart from the label so that the feedback can return after a menu prompt has covered
    // it.
    m_feedback = text;
    m_wndStatusBar->clearMessage();
    m_message->setText(text);
    // Starting a running timer restarts it, so new feedback gets its full five seconds whatever
    // was left of the last.
    m_feedbackTimer.start(kFeedbackMilliseconds);
}

void CMainFrame::SetCoordinatesText(const QString& text) {
    m_coordinates->setText(text);
}

void CMainFrame::StyleChanged(const DiagramSettings& style) {
    // Saved at each change; the application loads the style from the same store when it creates
    // the diagram pane.
    qv::settings::StyleStore::Save(style);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Without a query the window closes unasked. Ignoring the event is what keeps it open.
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag left unaccepted here brings no drop event, so the window refuses anything from which
    // DroppedFile gets no path.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        // The frame does not open the file itself; whoever is connected to the signal does.
        Q_EMIT FileDropped(path);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const QComboBox* combo = ZoomCombo();
    const bool zoomField = combo != nullptr && (watched == combo || watched == combo->lineEdit());
    if (zoomField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Execute(ID_OK);
            // The key is consumed even if the command was disabled and did not run, so the combo
            // box does not act on Enter as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qv
