/*
 * Shows a cancellable progress box for long work. The clock starts at construction and the work
 * calls Advance repeatedly; the first call past the delay builds the box, and that call and later
 * ones move the bar, let events run and answer whether to go on.
 */
#include "diagramview/renderprogressdialog.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QProgressDialog>

namespace qv {

namespace {

constexpr int kSteps = 1000;
int delayMs = RenderProgressDialog::kDelayMs;

}  // namespace

RenderProgressDialog::RenderProgressDialog(QWidget* parent, QString label)
    : m_parent(parent), m_label(std::move(label)), m_delayMs(delayMs) {
    m_clock.start();
}

RenderProgressDialog::~RenderProgressDialog() = default;

void RenderProgressDialog::SetDelayMs(int milliseconds) {
    delayMs = milliseconds;
}

bool RenderProgressDialog::Advance(std::uint64_t done, std::uint64_t total) {
    if (m_canceled) {
        return false;
    }
    if (!m_dialog) {
        if (m_clock.elapsed() < m_delayMs) {
            return true;
        }
        m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, kSteps,
                                                     m_parent.data());
        m_dialog->setWindowTitle(QStringLiteral("Quorvel"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        // Reaching the maximum would otherwise reset and hide the box while Advance may still be
        // called.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->show();
    }
    // Multiplying first keeps the fraction in integer division: 250 of 400 gives 250000 / 400 =
    // 625. A zero total stays at 0.
    const auto step = total == 0 ? 0 : std::min<std::uint64_t>(done, total) * kSteps / total;
    m_dialog->setValue(static_cast<int>(step));
    // The box paints and its Cancel button is read; the window behind it takes no input.
    QCoreApplication::processEvents();
    m_canceled = m_dialog->wasCanceled();
    return !m_canceled;
}

}  // namespace qv
