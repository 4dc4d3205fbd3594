#pragma once

#include <QDockWidget>

#include "dialogs/reportlistmodel.h"

class QListView;

namespace qv {

// A dock window listing report lines (an import's report), shown while it has some.
class ReportListDock : public QDockWidget {
    Q_OBJECT

public:
    ReportListDock(const QString& title, QWidget* parent = nullptr);

    ReportListModel& Model() { return m_model; }
    QListView& List() { return *m_list; }

    // Shows the items, and the dock when there are any; hides it when there are none.
    void ShowItems(QVector<ReportListModel::Item> items);

private:
    ReportListModel m_model;
    QListView* m_list;
};

}  // namespace qv
