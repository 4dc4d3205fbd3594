#pragma once

#include <string>
#include <vector>

#include "model/documentview.h"
#include "model/genestruct.h"

namespace qv {

// The document's data and flags. The text itself lives in the text pane; the document
// keeps the result of the last Parse and whether it still matches the text.
class CQuorvelDoc {
public:
    GeneArray m_GeneArray;
    // True while m_GeneArray is the finished parse of the text now in the text pane.
    bool m_bParsed = false;
    // True from creation, New or Open until the diagram view has reset its display state.
    bool m_bNewDocument = true;

    // Empties the gene array (New, Open, close).
    void DeleteContents();
    // The state of a fresh document after New or Open: no genes, not parsed, new.
    void ResetForNewContent();

    // The full path of the document's file; empty while untitled.
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(std::string path) { m_strPathName = std::move(path); }

    // Views are listed in the order they were added; the text pane comes first.
    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    const std::vector<DocumentView*>& Views() const { return m_views; }
    void UpdateAllViews(DocumentView* sender);

private:
    std::string m_strPathName;
    std::vector<DocumentView*> m_views;
};

}  // namespace qv
