/*
 * Turns typing, button clicks and keys in the search field into Find() calls on one borrowed
 * target. Each of these requests goes through Search(), and ShowOutcome() puts the answer in the
 * label and the field's colour. Open() sets the target and Close() drops it, so the target must
 * stay alive in between.
 */
#include "search/findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace qv::search {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumWidth(200);
    layout->addWidget(m_field);

    // Appends each button to the layout as it is made, so the order of the calls is the order on
    // screen.
    const auto addButton = [this, layout](const QString& name, const QString& tip, auto slot) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(tip);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("FindPrevious"), QStringLiteral("Previous"),
              [this] { Search(FindStep::Previous); });
    addButton(QStringLiteral("FindNext"), QStringLiteral("Next"),
              [this] { Search(FindStep::Next); });
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("FindState"));
    layout->addWidget(m_state);
    layout->addStretch(1);
    QToolButton* close =
        addButton(QStringLiteral("FindClose"), QStringLiteral("Close"), [this] { Close(); });
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // textEdited, unlike textChanged, stays silent on setText(), so filling the field from code
    // starts no search.
    connect(m_field, &QLineEdit::textEdited, this, [this] { Search(FindStep::TypeAhead); });
    m_field->installEventFilter(this);
    // Hidden explicitly, so that showing the parent does not bring the bar up; Open() does.
    hide();
}

void FindBar::Open(FindTarget* target) {
    // Only a different target is told that its search ended; opening again for the same one leaves
    // its match alone.
    if (m_target != nullptr && m_target != target) {
        m_target->FindClosed();
    }
    m_target = target;
    m_state->clear();
    // Takes away the red tint a failed search may have left.
    m_field->setPalette(QPalette());
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::Close() {
    hide();
    if (m_target != nullptr) {
        m_target->FindClosed();
    }
    // Cleared after FindClosed() has been called through it. From here Search() returns at once
    // until Open() sets a target again.
    m_target = nullptr;
    if (m_returnTo != nullptr) {
        m_returnTo->setFocus(Qt::OtherFocusReason);
    }
}

QString FindBar::StateText() const {
    return m_state->text();
}

void FindBar::Search(FindStep step) {
    if (m_target == nullptr) {
        return;
    }
    // An emptied field wipes the last outcome without asking the target, which is not told to drop
    // its match.
    if (m_field->text().isEmpty()) {
        m_state->clear();
        m_field->setPalette(QPalette());
        return;
    }
    ShowOutcome(m_target->Find(m_field->text(), step));
}

void FindBar::ShowOutcome(FindOutcome outcome) {
    // Starts from a fresh palette each time, so a hit after a miss loses the red tint without a
    // case of its own.
    QPalette palette;
    switch (outcome) {
        case FindOutcome::Found:
            m_state->clear();
            break;
        case FindOutcome::FoundWrapped:
            m_state->setText(QStringLiteral("Wrapped"));
            break;
        case FindOutcome::NotFound:
            m_state->setText(QStringLiteral("Not found"));
            palette.setColor(QPalette::Base, QColor(255, 220, 220));
            break;
    }
    m_field->setPalette(palette);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Search(key->modifiers() & Qt::ShiftModifier ? FindStep::Previous : FindStep::Next);
                // True stops the key here, before the field handles it; other keys go on to the
                // field as usual.
                return true;
            case Qt::Key_Escape:
                Close();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qv::search
