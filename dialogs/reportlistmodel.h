#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

namespace qv {

// A list of report lines, each with the line of the file it is about (0: the whole file),
// for the window's report and message lists.
class ReportListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Item {
        int line = 0;
        QString text;
    };
    enum Role { LineRole = Qt::UserRole + 1 };

    explicit ReportListModel(QObject* parent = nullptr);

    void SetItems(QVector<Item> items);
    const QVector<Item>& Items() const { return m_items; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: "Ln 12: text" (the status bar's way of naming a line), or the text.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QVector<Item> m_items;
};

}  // namespace qv
