/*
 * Connects a list view to the dock's own model and lets the presence of lines decide whether the
 * dock is visible.
 */
#include "dialogs/reportlistdock.h"

#include <QListView>

namespace qv {

ReportListDock::ReportListDock(const QString& title, QWidget* parent)
    : QDockWidget(title, parent), m_list(new QListView(this)) {
    m_list->setModel(&m_model);
    m_list->setUniformItemSizes(true);  // a report may hold many thousand lines
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWidget(m_list);
}

void ReportListDock::ShowItems(QVector<ReportListModel::Item> items) {
    // Asked before the move, after which items can no longer be relied on.
    const bool any = !items.isEmpty();
    m_model.SetItems(std::move(items));
    setVisible(any);
}

}  // namespace qv
