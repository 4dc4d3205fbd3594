#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace qv {

// Edit, Go to line: asks for a line number of the text, from 1 to its line count.
class GoToLineDlg : public QDialog {
    Q_OBJECT
public:
    GoToLineDlg(int lineCount, int currentLine, QWidget* parent = nullptr);

    int Line() const;

    QSpinBox* m_spinLine = nullptr;
    QPushButton* m_btnOK = nullptr;
};

}  // namespace qv
