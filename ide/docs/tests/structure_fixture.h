// What the program-structure tests share: a project of three own documents (a.tsq and b.tsq hold
// packages of one name and type, c.q one of the same name in another type; categories "a.b", "a",
// "操作" and one with a blank) and one class-library document below the installation's plug-ins folder,
// all loaded through the IDE's document list with the real editor plug-in; the viewer's model over them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "ide/docs/structure_viewer/prg_struct_pages.h"
#include "ide/docs/structure_viewer/prg_struct_tree.h"
#include "ide/docs/tests/library_fixture.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/com_doc_list.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/q_document_file.h"

namespace structure_fixture {

using namespace library_fixture;

// The document list's view of the fixture's installation: the editor's managers, and the class-library
// folder as the plug-ins folder.
class FixtureDocProvider : public IComDocProvider {
public:
    FixtureDocProvider(CQuarrDevHost& host, const WCHAR* pluginsFolder)
        : m_host(host), m_plugins(pluginsFolder) {}
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    const WCHAR* GetPluginsFolderPath() const override { return m_plugins.GetText(); }

private:
    CQuarrDevHost& m_host;
    CWString m_plugins;
};

// The model's view of the IDE: documents by the list's ids.
class FixtureStructHost : public IPrgStructHost {
public:
    explicit FixtureStructHost(CComDocList& list) : m_list(list) {}
    CComQDocument* FindDocumentById(std::int64_t key) override {
        const CQuarrComDoc* entry = m_list.FindById(key);
        return entry ? entry->GetDocument() : nullptr;
    }
    IStateBar* GetStateBar() override { return nullptr; }

private:
    CComDocList& m_list;
};

class StructureFixture : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        if (!loaded) return;
        WriteText(folder.OsFile("proj/a.tsq"),
                  Program("程序",
                          "类 AB <公开 注释 = \"AB类\" @文档 = \"category = a.b\">\n{\n"
                          "    方法 开始 <公开 @文档 = \"category = 操作\">\n    {\n    }\n"
                          "    方法 停止 <@文档 = \"category = 操作\">\n    {\n    }\n"
                          "    变量 计数 <类型 = 整数>\n}\n\n"
                          "类 内部类\n{\n}\n"));
        WriteText(folder.OsFile("proj/b.tsq"),
                  Program("程序",
                          "类 aB <公开 @文档 = \"category = \\\"x y\\\"\">\n{\n}\n\n"
                          "类 乙 <公开 @文档 = \"category = a\">\n{\n}\n"));
        WriteText(folder.OsFile("proj/c.tsq"),
                  Program("程序",
                          "类 丙 <公开>\n{\n    方法 一 <公开>\n    {\n    }\n    方法 二 <公开>\n    {\n"
                          "    }\n    方法 三 <公开>\n    {\n    }\n}\n"));
        WriteText(folder.OsFile("lib/classlib/my/mylib.tsq"),
                  Program("类库",
                          "类 公开类 <公开>\n{\n    方法 甲 <公开>\n    {\n    }\n    方法 乙\n    {\n"
                          "    }\n}\n\n类 隐藏类\n{\n}\n"));
        ConvertToBinary(folder.File("proj/c.tsq"), folder.File("proj/c.q"));

        pluginsFolder = Stored(folder.OsFile("lib"));
        pluginsFolder.AppendBackslash();
        provider = std::make_unique<FixtureDocProvider>(host, pluginsFolder.GetText());
        documents.SetProvider(provider.get());
        instance = new CProjectInstanceInfoSimpleImpl(nullptr);
        for (const std::u16string& path :
             {folder.File("proj/a.tsq"), folder.File("proj/b.tsq"), folder.File("proj/c.q"),
              folder.File("lib/classlib/my/mylib.tsq")}) {
            CQuarrComDoc* entry = nullptr;
            CWString error;
            ASSERT_TRUE(documents.GetOrCreate(path.c_str(), &entry, &error)) << Utf8(error.GetText());
            entries.push_back(entry);
            instance->AddDocument(entry->GetDocument());
        }
    }
    void TearDown() override {
        model.reset();
        if (instance) instance->Release();
        for (CQuarrComDoc* entry : entries) entry->Release();
        entries.clear();
        documents.ReleaseAll();
        LibraryFixture::TearDown();
    }
    // Loads the text-form document and writes it in the binary form.
    void ConvertToBinary(const std::u16string& from, const std::u16string& to) {
        const CQDocTypeRow* row = nullptr;
        IComQDocManager* manager = host.FindDocTypeByExt(u"tsq", &row);
        ASSERT_NE(manager, nullptr);
        CWString error;
        CComQDocument* document = OpenQDocumentFile(*manager, u"tsq", from.c_str(), error);
        ASSERT_NE(document, nullptr) << Utf8(error.GetText());
        std::vector<CBackupSaveNotice> notices;
        EXPECT_EQ(SaveQDocumentFile(*document, to.c_str(), u"q", CBackupSaveOptions{}, notices, error),
                  BackupSaveResult::kSaved)
            << Utf8(error.GetText());
        document->Release();
    }
    CPrgStructTree& BuildModel() {
        model = std::make_unique<CPrgStructTree>(structHost, images);
        model->Build(*instance);
        return *model;
    }
    std::int64_t Key(int document) const { return entries[std::size_t(document)]->GetId(); }
    // The element id of the first outline item with the name in the document's outline.
    std::int64_t ElementOf(int document, const std::u16string& name) const {
        CQDocStructInfo* outline = nullptr;
        std::int64_t found = 0;
        if (entries[std::size_t(document)]->GetDocument()->GetStructInfo(&outline, 0) && outline) {
            std::vector<const CQDocStructItem*> stack{outline->m_rootItem};
            while (!stack.empty() && !found) {
                const CQDocStructItem* item = stack.back();
                stack.pop_back();
                if (name == item->m_name) found = item->m_elementId;
                for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i)
                    stack.push_back(item->m_children.GetAt(i));
            }
            outline->Release();
        }
        if (!found) ADD_FAILURE() << Utf8(name);
        return found;
    }
    // The tree as indented lines: text, "+" for an expanded item, "[folder]" for items without an outline
    // item, "[later]" for an item whose children wait to be inserted.
    std::string Outline() const {
        std::ostringstream out;
        std::function<void(CCatalogueTree::Handle, int)> walk = [&](CCatalogueTree::Handle item, int depth) {
            const CCatalogueTree::Item& record = model->Tree().Get(item);
            out << std::string(std::size_t(depth) * 2, ' ') << Utf8(record.text);
            if (!CPrgStructTree::ItemOf(record) && item != model->GetRootItem()) out << " [folder]";
            if (record.expanded) out << " +";
            if (model->HasDeferredChildren(item)) out << " [later]";
            out << "\n";
            for (CCatalogueTree::Handle child : record.children) walk(child, depth + 1);
        };
        walk(model->GetRootItem(), 0);
        return out.str();
    }

    CWString pluginsFolder;
    std::unique_ptr<FixtureDocProvider> provider;
    CComDocList documents;
    std::vector<CQuarrComDoc*> entries;
    CProjectInstanceInfoSimpleImpl* instance = nullptr;
    FixtureStructHost structHost{documents};
    std::unique_ptr<CPrgStructTree> model;
};

}  // namespace structure_fixture
