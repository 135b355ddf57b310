// Tests of the platform compiler's copy of the IDE's build request.
#include "model/compile/project_build_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds nothing to the reference count it inherits, which the tests read to see whether a copy
// holds the document.
class CountedDocument : public CCommonRefBase {};

// A request of three documents (the second without a path and without an object) and a settings table.
struct RequestFixture {
    std::uint64_t editorObject[2] = {0x11, 0x22};
    BuildRequestProject project{77, {kProjectEditorDataTypeId, editorObject}};
    const WCHAR* paths[3] = {u"a.tsq", nullptr, u"c.tcq"};
    int documentTags[3] = {};
    void* documents[3] = {&documentTags[0], &documentTags[1], &documentTags[2]};
    // Has to stay above the holders: members are initialised in the order of their declaration,
    // and the holders copy these pointers.
    CountedDocument* objects[2] = {new CountedDocument, new CountedDocument};
    BuildDocumentHolder holders[3] = {{objects[0]}, {nullptr}, {objects[1]}};
    CUniqueTextPropertyTable settings;
    const WCHAR* folders[kBuildPathTextCount] = {u"f0", u"f1", u"f2", u"f3", u"f4", u"f5",
                                                 u"f6", u"f7", u"f8", u"f9", u"f10"};
    ProjectCompileRequest request;

    // The request only points at the fixture's arrays, project and settings, so the fixture must
    // outlive each use of it. The numbers differ from one another, so that a field copied into the
    // wrong place shows.
    RequestFixture() {
        settings.GetStore()->Set(u"project.name", u"演示");
        settings.GetStore()->Set(u"project.kind", u"1");
        request.requestWord = 5;
        request.project = &project;
        request.documentCount = 3;
        request.documentPaths = paths;
        request.documents = documents;
        request.documentHolders = holders;
        request.firstCount = 0;
        request.settings = &settings;
        request.secondCount = 2;
        request.thirdWord = 9;
        request.texts[0] = u"项目";
        request.texts[1] = u"proj";
        for (int i = 0; i < 4; ++i) request.words[i] = 100 + i;
        request.finalCount = 4;
        request.pathTexts = folders;
    }
    // Gives up the fixture's own reference to each document. In the tests the copy is declared
    // after the fixture and is therefore destroyed before this runs.
    ~RequestFixture() {
        for (CountedDocument* object : objects) object->Release();
    }
};

TEST(ProjectBuildRequestTest, FillFromCopiesEveryField) {
    RequestFixture f;
    CProjectBuildRequest copy;
    copy.FillFrom(f.request);
    EXPECT_EQ(copy.requestWord, 5u);
    // The two words change places: the first of the copy comes from the second of the editor's
    // object, and the other way round.
    EXPECT_EQ(copy.editorData[0], 0x22u);
    EXPECT_EQ(copy.editorData[1], 0x11u);
    EXPECT_EQ(copy.projectWord, 77u);
    EXPECT_EQ(copy.project, &f.project);
    ASSERT_EQ(copy.documentPaths.GetCount(), 3);
    ASSERT_EQ(copy.documents.GetCount(), 3);
    ASSERT_EQ(copy.documentObjects.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.documents.GetAt(i), f.documents[i]);
        EXPECT_EQ(copy.documentObjects.GetAt(i), f.holders[i].document);
    }
    EXPECT_EQ(std::u16string(copy.documentPaths.GetAt(0)), u"a.tsq");
    // The missing path keeps its place as a null entry, so index i means the same document in all
    // three lists. The call names the base class's GetAt to read the stored pointer itself.
    EXPECT_EQ(copy.documentPaths.CMPtrArray::GetAt(1), nullptr);
    EXPECT_NE(copy.documentPaths.GetAt(2), f.paths[2]) << "paths are copies";
    // One reference belongs to the fixture and one to the copy.
    EXPECT_EQ(f.objects[0]->GetRefCount(), 2);
    EXPECT_EQ(copy.firstCount, 0);
    EXPECT_EQ(copy.settings.GetStore()->GetCount(), 2);
    EXPECT_EQ(std::u16string(copy.settings.GetValue(u"project.name", u"")), u"演示");
    EXPECT_EQ(copy.secondCount, 2);
    EXPECT_EQ(copy.thirdWord, 9u);
    EXPECT_EQ(std::u16string(copy.texts[0].GetText()), u"项目");
    EXPECT_EQ(std::u16string(copy.texts[1].GetText()), u"proj");
    EXPECT_EQ(copy.words[3], 103u);
    EXPECT_EQ(copy.finalCount, 4);
    EXPECT_EQ(std::u16string(copy.pathTexts[10].GetText()), u"f10");
    EXPECT_EQ(copy.lastWord, 0u);
}

// The request still carries a final count of 4 here; a last word other than 0 makes FillFrom store
// 0 in its place.
TEST(ProjectBuildRequestTest, FinalCountIsZeroWhenTheLastWordIsSet) {
    RequestFixture f;
    f.request.lastWord = 1;
    CProjectBuildRequest copy;
    copy.FillFrom(f.request);
    EXPECT_EQ(copy.finalCount, 0);
    EXPECT_EQ(copy.lastWord, 1u);
}

// The editor's words are taken only when the type id matches and an object is present. Each row
// after the first breaks one of these conditions and must leave the word at 0, while the project
// word is copied in every row.
TEST(ProjectBuildRequestTest, EditorDataOnlyFromTheEditorsRecordType) {
    const struct {
        const WCHAR* typeId;
        bool hasObject;
        std::uint64_t expected;
    } cases[] = {
        {kProjectEditorDataTypeId, true, 0x22},
        {u"tovik.qproject.ne.data.2", true, 0},
        {nullptr, true, 0},
        {kProjectEditorDataTypeId, false, 0},
    };
    for (const auto& c : cases) {
        RequestFixture f;
        f.project.editorData = {c.typeId, c.hasObject ? f.editorObject : nullptr};
        CProjectBuildRequest copy;
        copy.FillFrom(f.request);
        EXPECT_EQ(copy.editorData[0], c.expected);
        EXPECT_EQ(copy.projectWord, 77u);
    }
}

TEST(ProjectBuildRequestTest, FillingTwiceKeepsOneCopyAndReleasesTheFirst) {
    RequestFixture f;
    CProjectBuildRequest copy;
    copy.FillFrom(f.request);
    // The second fill has to drop what the first one left. If it only appended, the lists would
    // hold 6 entries and each document would have 3 references.
    copy.FillFrom(f.request);
    EXPECT_EQ(copy.documentPaths.GetCount(), 3);
    EXPECT_EQ(copy.documents.GetCount(), 3);
    EXPECT_EQ(copy.documentObjects.GetCount(), 3);
    EXPECT_EQ(copy.settings.GetStore()->GetCount(), 2);
    EXPECT_EQ(f.objects[0]->GetRefCount(), 2);
    EXPECT_EQ(f.objects[1]->GetRefCount(), 2);
    copy.Reset();
    EXPECT_EQ(f.objects[0]->GetRefCount(), 1);
}

TEST(ProjectBuildRequestTest, ResetEmptiesEverythingButTwoCounts) {
    RequestFixture f;
    CProjectBuildRequest copy;
    copy.FillFrom(f.request);
    copy.Reset();
    // The words are joined with |, so a single bit left in one of them makes the result differ
    // from 0. The sum of the list counts below works the same way, as no count is negative.
    EXPECT_EQ(copy.requestWord | copy.editorData[0] | copy.editorData[1] | copy.projectWord | copy.thirdWord |
                  copy.words[0] | copy.words[3] | copy.lastWord,
              0u);
    EXPECT_EQ(copy.project, nullptr);
    EXPECT_EQ(copy.documentPaths.GetCount() + copy.documents.GetCount() + copy.documentObjects.GetCount(), 0);
    EXPECT_EQ(copy.settings.GetStore()->GetCount(), 0);
    EXPECT_TRUE(copy.texts[0].IsEmpty());
    EXPECT_TRUE(copy.pathTexts[0].IsEmpty());
    EXPECT_EQ(copy.secondCount, 0);
    // These two go back to 1, not 0; the fill had set them to 0 and 4, so both values really come
    // from the reset.
    EXPECT_EQ(copy.firstCount, 1);
    EXPECT_EQ(copy.finalCount, 1);
}

// The source table has another store type than the copy's, so its entries must be carried over one
// by one. They are looked up by key, so the test does not depend on their order.
TEST(ProjectBuildRequestTest, SettingsOfAnotherStoreKindAreCopiedToo) {
    RequestFixture f;
    CSortedTextPropertyTable sorted;
    sorted.GetStore()->Set(u"b", u"2");
    sorted.GetStore()->Set(u"a", u"1");
    f.request.settings = &sorted;
    CProjectBuildRequest copy;
    copy.FillFrom(f.request);
    ASSERT_EQ(copy.settings.GetStore()->GetCount(), 2);
    EXPECT_EQ(std::u16string(copy.settings.GetValue(u"a", u"")), u"1");
    EXPECT_EQ(std::u16string(copy.settings.GetValue(u"b", u"")), u"2");
}

TEST(ProjectBuildRequestTest, EmptyRequestGivesAnEmptyCopy) {
    ProjectCompileRequest request;
    // The one field set in an otherwise default request; 3 differs from the 1 that a reset leaves,
    // so it must have been copied.
    request.firstCount = 3;
    CProjectBuildRequest copy;
    copy.FillFrom(request);
    EXPECT_EQ(copy.documentPaths.GetCount(), 0);
    EXPECT_EQ(copy.project, nullptr);
    EXPECT_EQ(copy.firstCount, 3);
    EXPECT_EQ(copy.settings.GetStore()->GetCount(), 0);
    EXPECT_TRUE(copy.pathTexts[5].IsEmpty());
}

}  // namespace
