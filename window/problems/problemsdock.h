#pragma once

#include <QDockWidget>

#include "problems/problem.h"

class QTreeView;

namespace qv::problems {

class ProblemListModel;

// The dockable Problems list under the text pane: one row per kept message. Double-click
// or Enter on a row asks to go to its line.
class ProblemsDock : public QDockWidget {
    Q_OBJECT
public:
    ProblemsDock(ProblemListModel& model, QWidget* parent = nullptr);

    QTreeView* View() const { return m_view; }

Q_SIGNALS:
    void ProblemActivated(const qv::problems::Problem& problem);

private:
    ProblemListModel& m_model;
    QTreeView* m_view = nullptr;
};

}  // namespace qv::problems
