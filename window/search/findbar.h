#pragma once

#include <QWidget>

#include "search/findtarget.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace qv::search {

// The small find bar under the panes: finds as the user types, Enter for the next match,
// Shift+Enter for the previous one, Esc to close. It searches whichever target the
// shown pane gave it when it was opened.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar for `target` with the field selected, ready to type over.
    void Open(FindTarget* target);
    // Hides the bar and tells its target; the focus goes back to `returnTo` if set.
    void Close();
    void SetReturnFocus(QWidget* widget) { m_returnTo = widget; }

    FindTarget* Target() const { return m_target; }
    QLineEdit* Field() const { return m_field; }
    // "", "Not found" or "Wrapped", after the last search.
    QString StateText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search(FindStep step);
    void ShowOutcome(FindOutcome outcome);

    FindTarget* m_target = nullptr;
    QWidget* m_returnTo = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_state = nullptr;
};

}  // namespace qv::search
