// The program data of a project's documents: the group the editor makes from a project document list
// (slot 24 and the look-ups at a position), and the project-level data record attached to the list.
#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/document/project_doc_data.h"
#include "editor/tests/editor_options_fixture.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/project_doc_list.h"

namespace {

class EditorDocGroup : public EditorOptionsLookTest {
protected:
    void TearDown() override {
        for (CComQDocument* document : made) document->Release();
        EditorOptionsLookTest::TearDown();
    }
    // A program document of the editor with one class, kept at path with the host's value.
    CComQDocument* Program(const WCHAR* extension, const WCHAR* path, std::int64_t hostValue) {
        CComQDocument* document = nullptr;
        EXPECT_EQ(plugin.GetDocManager().CreateDocument(extension, &document), 0);
        if (!document) return nullptr;
        made.push_back(document);
        auto& data = static_cast<CComNEDocument*>(document)->GetData();
        CWString report;
        data.Clear();
        EXPECT_TRUE(data.LoadFromSourceText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例\n\n类 一个 {\n}\n", &report));
        document->path.Assign(path);
        document->hostValue = hostValue;
        return document;
    }

    CNEComLibPlugin plugin;
    std::vector<CComQDocument*> made;
};

// A document of another plug-in: it holds no program data.
class CForeignDocument : public CComNEDocument {
public:
    using CComNEDocument::CComNEDocument;
    CComDocData* GetDocDataOfType(const WCHAR*) override { return nullptr; }
};

TEST_F(EditorDocGroup, EntriesKeepListOrderIndexPathAndHostValueAndSkipOtherPluginsDocuments) {
    CComQDocument* first = Program(u"q", u"/p/一.q", 11);
    CForeignDocument foreign(&plugin.GetDocManager(), 0, nullptr, nullptr);
    CComQDocument* second = Program(u"q", u"/p/二.q", 22);
    auto* list = new CProjectInstanceInfoSimpleImpl(nullptr);
    for (CComQDocument* d : {first, static_cast<CComQDocument*>(&foreign), second}) list->AddDocument(d);

    CPrgDocDataGroup* group = nullptr;
    ASSERT_EQ(first->CreateDocDataGroup(list, &group), 1);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetCount(), 2);
    const struct {
        CComQDocument* document;
        std::int64_t index;
        const WCHAR* path;
        std::uint64_t hostValue;
    } expected[] = {{first, 0, u"/p/一.q", 11}, {second, 2, u"/p/二.q", 22}};
    for (std::int64_t i = 0; i < 2; ++i) {
        const CPrgDocDataGroupEntry& entry = group->GetAt(i);
        EXPECT_EQ(entry.data, &static_cast<CComNEDocument*>(expected[i].document)->GetData());
        EXPECT_EQ(entry.index, expected[i].index);
        EXPECT_EQ(std::u16string(entry.path), expected[i].path);
        EXPECT_EQ(entry.docWord, expected[i].hostValue);
        EXPECT_EQ(entry.idCounter, entry.data->GetIdCounter());
    }
    group->Destroy();
    // Without a list no group is made.
    EXPECT_EQ(first->CreateDocDataGroup(nullptr, &group), 0);
    EXPECT_EQ(group, nullptr);
    list->Release();
}

// An element leads back to the document object of the list through its group entry's position.
TEST_F(EditorDocGroup, FindDocumentOfElementGoesThroughTheEntrysListPosition) {
    CComQDocument* first = Program(u"q", u"/p/一.q", 11);
    CForeignDocument foreign(&plugin.GetDocManager(), 0, nullptr, nullptr);
    CComQDocument* second = Program(u"q", u"/p/二.q", 22);
    CComQDocument* outside = Program(u"q", u"/p/三.q", 33);
    auto* list = new CProjectInstanceInfoSimpleImpl(nullptr);
    for (CComQDocument* d : {first, static_cast<CComQDocument*>(&foreign), second}) list->AddDocument(d);
    CPrgDocDataGroup group;
    CollectProjectDocData(*list, nullptr, group);
    // A class of each document: the last element of its top-level group.
    auto classOf = [](CComQDocument* document) -> const CPrgElement& {
        const CPrgElementGroup& top = static_cast<CComNEDocument*>(document)->GetData().GetTopGroup();
        return *top.GetAt(top.GetCount() - 1);
    };
    EXPECT_EQ(FindDocumentOfElement(group, *list, classOf(first)), first);
    EXPECT_EQ(FindDocumentOfElement(group, *list, classOf(second)), second);
    EXPECT_EQ(FindDocumentOfElement(group, *list, classOf(outside)), nullptr) << "not in the group";
    // A shorter list than the one the group came from: the second document's position lies past its end.
    auto* shorter = new CProjectInstanceInfoSimpleImpl(nullptr);
    shorter->AddDocument(first);
    EXPECT_EQ(FindDocumentOfElement(group, *shorter, classOf(first)), first);
    EXPECT_EQ(FindDocumentOfElement(group, *shorter, classOf(second)), nullptr);
    shorter->Release();
    list->Release();
}

TEST_F(EditorDocGroup, TheProjectDataRecordMatchesByVersion) {
    int data = 0;
    const struct {
        const WCHAR* typeId;
        bool matches;
    } cases[] = {{u"tovik.qproject.ne.data.1", true}, {u"tovik.qproject.ne.data.2", true},
                 {u"tovik.qproject.ne.data.0", false},
                 {u"tovik.qproject.other.1", false},  {nullptr, false}};
    for (const auto& c : cases) {
        CProjectInstanceInfoSimpleImpl list(nullptr);
        list.SetProjectData({c.typeId, &data});
        void* found = &made;
        CPrgDocDataGroup group;
        CollectProjectDocData(list, &found, group);
        EXPECT_EQ(found, c.matches ? &data : nullptr) << (c.typeId ? "" : "none");
        EXPECT_EQ(group.GetCount(), 0);
    }
}

}  // namespace
