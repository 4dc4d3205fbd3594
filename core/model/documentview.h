#pragma once

namespace qv {

class CQuorvelDoc;

// A view attached to a document. The document tells its views that it changed through
// one call, OnUpdate; the sender is the view that caused the change (or null).
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void OnUpdate(DocumentView* sender) = 0;
};

}  // namespace qv
