// An editor window over a program document of the editor plug-in that forms a project of its own
// (the owner lends the project's list and type), with a plug-in owner that lends the IDE's list window
// and names the plug-in folder.
#pragma once

#include <string>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/view_fixture.h"
#include "model/doc_undo_log.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/tip_windows.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/list_dialog.h"

// The IDE's list window as the host lends it, over the toolkit's choose-from-list popup.
class CTestTipList : public CComTipListWindow {
public:
    explicit CTestTipList(wxWindow* owner) : m_owner(owner), list(false) {}
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    BOOL ShowList(const RECT* anchor, wxImageList* images, const CChooseItem* items, std::int64_t count,
                  std::uint32_t flags, CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>* listener,
                  std::uint64_t context, const std::uint64_t* preselected) override {
        shownAt = UiRect{anchor->left, anchor->top, anchor->right, anchor->bottom};
        return list.ShowList(shownAt, images, items, count, flags, listener, context, preselected, m_owner);
    }
    void CloseList() override { list.CloseList(); }
    wxWindow* GetWindowHandle() override { return list.GetWindow(); }
    BOOL HandleKeyMessage(const wxKeyEvent& event) override { return list.HandleKeyMessage(event); }

    wxWindow* m_owner;
    CListDialog list;
    UiRect shownAt{};
};

// The plug-in owner: the plug-in folders and the list window.
class CPopupPluginHost : public CFakePluginOwner {
public:
    const WCHAR* GetIdePath(int kind, WCHAR* buffer, CComObject*) override {
        const std::u16string path = kind == kPathPlugins ? plugins : u"";
        std::copy(path.begin(), path.end(), buffer);
        buffer[path.size()] = 0;
        return buffer;
    }
    BOOL CreateTipListWindow(wxWindow* parent, std::int64_t, CComTipListWindow** window) override {
        if (!lendList) return 0;
        lastList = new CTestTipList(parent);
        *window = lastList;
        return 1;
    }
    std::u16string plugins;
    bool lendList = false;
    CTestTipList* lastList = nullptr;
};

class ProjectViewFixture : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        host.size.cy = 1000;
        SetNEPluginOwner(&plugin);
    }
    void TearDown() override {
        view.reset();
        SetNEPluginOwner(nullptr);
        if (list) list->Release();
        if (document) document->Release();
        EditorViewFixture::TearDown();
    }
    // The program in a new document at the path, shown in the window, alone in its project.
    void OpenProgram(const std::u16string& text, const std::u16string& path) {
        CComQDocument* made = nullptr;
        ASSERT_EQ(NEPlugin().GetDocManager().CreateDocument(u"q", &made), 0);
        document = static_cast<CComNEDocument*>(made);
        document->path.Assign(path.c_str());
        CNEPrgDocData& d = document->GetData();
        CWString report;
        d.Clear();
        ASSERT_TRUE(d.LoadFromSourceText(text.c_str(), &report));
        d.RenumberLines();
        RecreateView();
        list = new CProjectInstanceInfoSimpleImpl(&type);
        list->AddDocument(document);
        owner.docList = list;
        owner.projectType = &type;
    }
    // The window made anew over the document: it borrows the IDE's windows as the host lends them now.
    void RecreateView() {
        view = std::make_unique<CNEPrgViewerWnd>(nullptr, document->GetData(), &owner, setting);
        ASSERT_TRUE(view->Create(&host));
    }
    CPrgElement* Element(const WCHAR* name, int kind) {
        for (CPrgElement* e = document->GetData().GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            if (e->GetKind() == kind && std::u16string(e->GetName()) == name) return e;
        ADD_FAILURE();
        return nullptr;
    }
    std::int64_t Mark() { return document->GetData().GetUndoLog().GetMark(); }

    CComNEDocument* document = nullptr;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    CProjectTypeRecord type{};
    CPopupPluginHost plugin;
};
