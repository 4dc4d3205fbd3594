#pragma once

// Header only, like promptscript.h: it needs Qt Widgets, which the support library lacks.

#include <utility>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "diagramview/renderprogressdialog.h"

namespace qv::test {

// While it lives, the window's progress boxes show at once, however short the work, and
// Cancel is pressed in one as soon as it shows.
class CancelProgressBox {
public:
    CancelProgressBox() {
        RenderProgressDialog::SetDelayMs(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
                ++m_cancelled;
                box->cancel();
            }
        });
        m_poll.start(0);
    }
    ~CancelProgressBox() { RenderProgressDialog::SetDelayMs(RenderProgressDialog::kDelayMs); }
    CancelProgressBox(const CancelProgressBox&) = delete;
    CancelProgressBox& operator=(const CancelProgressBox&) = delete;

    // How many times a shown box was cancelled; Take() reads and resets it.
    int Take() { return std::exchange(m_cancelled, 0); }

private:
    QTimer m_poll;
    int m_cancelled = 0;
};

}  // namespace qv::test
