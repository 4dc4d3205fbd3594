/*
 * Serves a flat list of messages to item views, with a model row being the index into m_problems.
 * Views read through data(), while Add() and ClearSource() are the two places that change the
 * vector. Both wrap the change in the model's begin and end calls, which keeps attached views in
 * step.
 */
#include "problems/problemlistmodel.h"

#include <algorithm>

namespace qv::problems {

ProblemListModel::ProblemListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ProblemListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; answering 0 keeps a tree view flat.
    return parent.isValid() ? 0 : static_cast<int>(m_problems.size());
}

int ProblemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty value here, since At() would throw.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Problem& problem = At(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
            case LineColumn:
                return problem.line > 0 ? QVariant(problem.line) : QVariant(QString());
            case TextColumn:
                return problem.text;
            case SourceColumn:
                return problem.source;
            default:
                break;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case LineColumn:
            return QStringLiteral("Line");
        case TextColumn:
            return QStringLiteral("Message");
        case SourceColumn:
            return QStringLiteral("Source");
        default:
            return {};
    }
}

void ProblemListModel::Add(Problem problem) {
    const int row = rowCount();
    // Views must hear of the row before it exists: with 5 rows held, the new one is announced as
    // row 5 and then pushed.
    beginInsertRows({}, row, row);
    m_problems.push_back(std::move(problem));
    endInsertRows();
}

void ProblemListModel::ClearSource(const QString& source, LineOf lineOf) {
    const auto kept = [&source, lineOf](const Problem& p) {
        // A row goes only when both source and kind match, so rows of an imported file named
        // "Parse" survive a clear of Parse's text rows.
        return p.source != source || p.lineOf != lineOf;
    };
    if (std::all_of(m_problems.begin(), m_problems.end(), kept)) {
        // With nothing to drop, the reset is skipped, as it would cost the views their selection.
        return;
    }
    // One reset rather than a removal per row: a run can leave thousands.
    beginResetModel();
    m_problems.erase(std::remove_if(m_problems.begin(), m_problems.end(),
                                    [&kept](const Problem& p) { return !kept(p); }),
                     m_problems.end());
    endResetModel();
}

}  // namespace qv::problems
