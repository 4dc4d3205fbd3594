/*
 * Serves report lines to Qt views as a flat list that is replaced as a whole.
 */
#include "dialogs/reportlistmodel.h"

namespace qv {

ReportListModel::ReportListModel(QObject* parent) : QAbstractListModel(parent) {}

void ReportListModel::SetItems(QVector<Item> items) {
    // The reset calls must enclose the change, so that attached views drop their old indexes.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const Item& item = m_items[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The number goes in first, so a "%1" inside the text stays as it is.
        return item.line > 0 ? QStringLiteral("Ln %1: %2").arg(item.line).arg(item.text)
                             : item.text;
    }
    if (role == LineRole) {
        return item.line;
    }
    return {};
}

}  // namespace qv
