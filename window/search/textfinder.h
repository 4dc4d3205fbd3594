#pragma once

#include "search/findtarget.h"

class QPlainTextEdit;

namespace qv::search {

// Finds text in an editor, letter case aside, and selects the match; the search goes round
// past either end of the text.
class TextFinder final : public FindTarget {
public:
    explicit TextFinder(QPlainTextEdit& editor) : m_editor(editor) {}

    FindOutcome Find(const QString& text, FindStep step) override;

private:
    QPlainTextEdit& m_editor;
};

}  // namespace qv::search
