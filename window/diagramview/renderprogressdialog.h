#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "common/renderprogress.h"

class QProgressDialog;
class QWidget;

namespace qv {

// The progress of a long render or export in the window: a window-modal progress box with
// Cancel, shown only once the work has taken half a second (shorter work shows nothing).
class RenderProgressDialog final : public RenderProgress {
public:
    RenderProgressDialog(QWidget* parent, QString label);
    ~RenderProgressDialog() override;
    RenderProgressDialog(const RenderProgressDialog&) = delete;
    RenderProgressDialog& operator=(const RenderProgressDialog&) = delete;

    // After this long the box appears.
    static constexpr int kDelayMs = 500;
    // Another delay for the boxes made from now on (tests show them at once); kDelayMs again
    // restores it.
    static void SetDelayMs(int milliseconds);

    bool Advance(std::uint64_t done, std::uint64_t total) override;
    // The user pressed Cancel (the work was then stopped).
    bool WasCanceled() const { return m_canceled; }

private:
    QPointer<QWidget> m_parent;
    QString m_label;
    QElapsedTimer m_clock;
    int m_delayMs;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_canceled = false;
};

}  // namespace qv
