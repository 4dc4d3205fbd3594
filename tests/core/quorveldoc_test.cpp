/*
 * Checks that a document holds its parse state as genes plus two flags, goes back to the empty,
 * new state on reset, and passes updates to its attached views, which a recording view shows by
 * logging the sender of each call it gets.
 */
#include <gtest/gtest.h>

#include "model/quorveldoc.h"

namespace qv::test {

namespace {

class RecordingView : public DocumentView {
public:
    void OnUpdate(DocumentView* sender) override { senders.push_back(sender); }
    std::vector<DocumentView*> senders;
};

TEST(CQuorvelDoc, StartsEmptyUnparsedAndNew) {
    CQuorvelDoc doc;
    EXPECT_TRUE(doc.m_GeneArray.empty());
    EXPECT_FALSE(doc.m_bParsed);
    EXPECT_TRUE(doc.m_bNewDocument);
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST(CQuorvelDoc, ResetForNewContentDropsGenesAndFlags) {
    CQuorvelDoc doc;
    doc.m_GeneArray.emplace_back();
    doc.m_GeneArray.back().m_ExonList.emplace_back(1, 10, 10);
    doc.m_bParsed = true;
    doc.m_bNewDocument = false;
    doc.ResetForNewContent();
    EXPECT_TRUE(doc.m_GeneArray.empty());
    EXPECT_FALSE(doc.m_bParsed);
    EXPECT_TRUE(doc.m_bNewDocument);
}

TEST(CQuorvelDoc, UpdateAllViewsSkipsTheSenderAndKeepsOrder) {
    CQuorvelDoc doc;
    RecordingView text, diagram;
    doc.AddView(&text);
    doc.AddView(&diagram);
    doc.AddView(&text);  // added once only
    ASSERT_EQ(doc.Views().size(), 2u);
    // Here text is the sender and is passed over, while diagram receives &text. The later nullptr
    // call names no view to pass over, so text ends with 1 entry and diagram with 2.
    doc.UpdateAllViews(&text);
    EXPECT_TRUE(text.senders.empty());
    ASSERT_EQ(diagram.senders.size(), 1u);
    EXPECT_EQ(diagram.senders[0], &text);
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(text.senders.size(), 1u);
    EXPECT_EQ(diagram.senders.size(), 2u);
}

}  // namespace

}  // namespace qv::test
