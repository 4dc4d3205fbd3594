#pragma once

#include <QDialog>

class QTextBrowser;

namespace qv {

// Help, Record format: how a gene record is written, with examples of the forms that
// Parse reads. A window of its own that can stay open beside the text.
class RecordFormatPage : public QDialog {
    Q_OBJECT
public:
    explicit RecordFormatPage(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_browser; }
    // The page's text as HTML.
    static QString Html();

private:
    QTextBrowser* m_browser = nullptr;
};

}  // namespace qv
