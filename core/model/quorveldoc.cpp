#include "model/quorveldoc.h"

#include <algorithm>

namespace qv {

void CQuorvelDoc::DeleteContents() {
    // Genes go from the last to the first, as the parser relies on an empty array after.
    while (!m_GeneArray.empty()) {
        m_GeneArray.pop_back();
    }
}

void CQuorvelDoc::ResetForNewContent() {
    DeleteContents();
    m_bParsed = false;
    m_bNewDocument = true;
}

void CQuorvelDoc::AddView(DocumentView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
    }
}

void CQuorvelDoc::RemoveView(DocumentView* view) {
    std::erase(m_views, view);
}

void CQuorvelDoc::UpdateAllViews(DocumentView* sender) {
    // A copy, so a view may detach itself while being told.
    const std::vector<DocumentView*> views = m_views;
    for (DocumentView* view : views) {
        if (view != sender) {
            view->OnUpdate(sender);
        }
    }
}

}  // namespace qv
