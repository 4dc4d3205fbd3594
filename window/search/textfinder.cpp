/*
 * Searches from one end of the editor's selection, tries once more from the far edge of the
 * document, and selects the match. That selection is the only state between calls: the next step
 * starts from it.
 */
#include "search/textfinder.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace qv::search {

FindOutcome TextFinder::Find(const QString& text, FindStep step) {
    if (text.isEmpty()) {
        return FindOutcome::NotFound;
    }
    QTextDocument* document = m_editor.document();
    const QTextCursor current = m_editor.textCursor();
    QTextDocument::FindFlags flags;
    QTextCursor from = current;
    if (step == FindStep::Previous) {
        flags |= QTextDocument::FindBackward;
        from.setPosition(current.selectionStart());
    } else if (step == FindStep::TypeAhead) {
        // The match so far may still match with the longer text: look from its start.
        from.setPosition(current.selectionStart());
    } else {
        // Past the match, so it is not found again. With characters 10 to 14 selected, Next looks
        // forward from 14, Previous back from 10 and type-ahead forward from 10.
        from.setPosition(current.selectionEnd());
    }

    bool wrapped = false;
    QTextCursor found = document->find(text, from, flags);
    if (found.isNull()) {
        QTextCursor edge(document);
        edge.movePosition(step == FindStep::Previous ? QTextCursor::End : QTextCursor::Start);
        // This pass can come back to the current match when it is the only one; that counts as
        // wrapped.
        found = document->find(text, edge, flags);
        wrapped = !found.isNull();
    }
    if (found.isNull()) {
        return FindOutcome::NotFound;
    }
    m_editor.setTextCursor(found);
    m_editor.ensureCursorVisible();
    return wrapped ? FindOutcome::FoundWrapped : FindOutcome::Found;
}

}  // namespace qv::search
