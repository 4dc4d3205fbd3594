#pragma once

#include <QDialog>

namespace qv {

// Help, About: the program's name and version, how to reach its authors, the rights.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace qv
