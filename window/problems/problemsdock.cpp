/*
 * Builds a dock around a read-only, single-selection list view of the caller's model and turns an
 * activated row into ProblemActivated. The model is held by reference and not owned, so it must
 * outlive the dock.
 */
#include "problems/problemsdock.h"

#include <QHeaderView>
#include <QTreeView>

#include "problems/problemlistmodel.h"

namespace qv::problems {

ProblemsDock::ProblemsDock(ProblemListModel& model, QWidget* parent)
    : QDockWidget(QStringLiteral("Problems"), parent), m_model(model) {
    // QMainWindow matches docks to a saved layout by object name, so a renamed dock would not find
    // its old place.
    setObjectName(QStringLiteral("ProblemsDock"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("ProblemsView"));
    m_view->setModel(&model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);  // thousands of rows stay quick to lay out
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_view->header();
    // Leaves the spare width to the message column instead of the last one, Source.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ProblemListModel::LineColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ProblemListModel::TextColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ProblemListModel::SourceColumn, QHeaderView::ResizeToContents);
    setWidget(m_view);

    // Enter and a double-click, as the item views deliver them on every platform style.
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            // Passes a reference into the model's vector: a directly connected receiver must copy
            // what it needs before it adds or clears rows.
            Q_EMIT ProblemActivated(m_model.At(index.row()));
        }
    });
}

}  // namespace qv::problems
