#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "problems/problem.h"

namespace qv::problems {

// The rows of the Problems list, in the order the messages came: line, message, source.
// Each command's run replaces its own rows and leaves the other commands' rows alone.
class ProblemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LineColumn, TextColumn, SourceColumn, ColumnCount };

    explicit ProblemListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void Add(Problem problem);
    // Drops every row that `source` reported about lines of that kind.
    void ClearSource(const QString& source, LineOf lineOf = LineOf::Text);
    const Problem& At(int row) const { return m_problems.at(static_cast<std::size_t>(row)); }
    const std::vector<Problem>& Problems() const { return m_problems; }

private:
    std::vector<Problem> m_problems;
};

}  // namespace qv::problems
