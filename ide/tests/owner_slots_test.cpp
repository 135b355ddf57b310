// The libraries' document services of the plug-in owner, over the documents open in windows.
#include <gtest/gtest.h>

#include "ide/documents/doc_view_helper.h"
#include "ide/tests/documents_fixture.h"

namespace {

class OwnerSlots : public DocumentsTest {};

}  // namespace

TEST_F(OwnerSlots, DocumentServicesReachTheOpenDocuments) {
    const std::u16string first = WriteDoc("a.q"), second = WriteDoc("b.q");
    IComPluginOwner& owner = quarrHost;

    EXPECT_FALSE(owner.OpenDocument(u"", 0, FALSE));
    EXPECT_TRUE(owner.OpenDocument(first.c_str(), 0, FALSE));
    CQuarrDevDoc* document = documents.FindOpenDocument(first.c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(owner.GetActiveDocViewer(), document->GetEditorViewer());

    // Reopening asks the open document to close first; Cancel keeps it and fails.
    Object(document).modified = 1;
    boxes.answers = {wxID_CANCEL};
    EXPECT_FALSE(owner.OpenDocument(first.c_str(), 0, TRUE));
    EXPECT_EQ(documents.FindOpenDocument(first.c_str()), document);

    // Saving the modified documents: a failing save fails the call.
    ViewerDocument::saveFails = true;
    EXPECT_FALSE(owner.SaveModifiedDocuments(TRUE));
    ViewerDocument::saveFails = false;
    EXPECT_TRUE(owner.SaveModifiedDocuments(TRUE));
    EXPECT_EQ(Object(document).modified, 0);

    // Going to an element opens the document; element 0 or an empty path gives nothing.
    ViewerLog().clear();
    CComQDocument* shown = owner.OpenDocumentAndGoto(second.c_str(), 9, FALSE);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(documents.FindOpenDocument(second.c_str())->GetPluginDocument(), shown);
    EXPECT_EQ(owner.OpenDocumentAndGoto(second.c_str(), 0, FALSE), nullptr);
    EXPECT_EQ(owner.OpenDocumentAndGoto(u"", 9, FALSE), nullptr);

    // Activating by the cached object's id; an unknown id changes nothing.
    const int activations = host.activations;
    owner.ActivateComDocument(document->GetComDoc()->GetId());
    EXPECT_EQ(host.active, document);
    owner.ActivateComDocument(12345);
    EXPECT_EQ(host.activations, activations + 1);

    owner.RefreshAllViews(FALSE);
    owner.RefreshDocumentViewers();
    EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"CreateViewer", "SelectElement 9", "RefreshView", "RefreshView",
                                                     "RecalcLayout", "RecalcLayout"}));
}
