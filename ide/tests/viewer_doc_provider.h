// Documents for the document-window tests: program documents ("q", "9.png") that give a recording
// viewer when told to, and documents of a dialog type ("dlg") the plug-in shows itself. Every viewer
// and owner call is written to one log.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

#include "base/output_stream.h"
#include "ide/tests/fake_doc_provider.h"
#include "model/prg_doc_data.h"
#include "plugin_api/doc_viewer.h"
#include "port/text_codec.h"

constexpr CQDocTypeRow kEditorRow = {u"test.ne", u"1", 1, 0, 0, u"测试/程序", u"q", 2, 1, u"", u"", 0, 0};
constexpr CQDocTypeRow kDialogRow = {u"test.dlg", u"1", 1, 0, 0, u"测试/对话框", u"dlg", 1, 1, u"", u"", 0, 0};

inline std::vector<std::string>& ViewerLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string LogText(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

class RecordingViewer : public CComQDocViewer {
public:
    explicit RecordingViewer(wxWindow* parent) : m_window(new wxPanel(parent)) {}
    // The window may have gone with its parent view already.
    ~RecordingViewer() override {
        if (m_window) m_window->Destroy();
    }

    BOOL IsCaretInComment() override { return Log("IsCaretInComment", 0); }
    BOOL InsertText(const WCHAR* text) override { return Log("InsertText " + LogText(text), 1); }
    void SetActive(BOOL active) override { Log("SetActive " + std::to_string(active), 0); }
    BOOL ReplaceDocumentContent(CComDocData*) override { return Log("ReplaceDocumentContent", 1); }
    void CloseTipWindows() override { Log("CloseTipWindows", 0); }
    wxWindow* GetWindowHandle() override { return m_window; }
    std::int64_t GetCaretLine() override { return caretLine; }
    std::int64_t GetCaretColumn() override { return 3; }
    const WCHAR* GetSelectedText(CWString& out) override { return out.Assign(u""), out.GetText(); }
    BOOL GotoLine(std::int64_t line) override { return Log("GotoLine " + std::to_string(line), 1); }
    std::int64_t GetCaretElementId() override { return caretElement; }
    BOOL ShowElement(std::int64_t id) override { return Log("ShowElement " + std::to_string(id), 1); }
    BOOL SelectElement(std::int64_t id) override {
        caretElement = id;
        return Log("SelectElement " + std::to_string(id), 1);
    }
    BOOL ExecuteEditCommand(std::int64_t code, CCommandState* state) override {
        return Log("ExecuteEditCommand " + std::to_string(code) + (state ? " state" : " run"), handlesCommands);
    }
    void RecalcLayout() override { Log("RecalcLayout", 0); }
    void RefreshView() override { Log("RefreshView", 0); }
    void OnIdleTick(std::uint64_t) override { Log("OnIdleTick", 0); }

    std::int64_t caretLine = 7;
    std::int64_t caretElement = 0;
    BOOL handlesCommands = 1;

private:
    static BOOL Log(const std::string& call, BOOL result) {
        ViewerLog().push_back(call);
        return result;
    }
    wxWeakRef<wxWindow> m_window;
};

// A program document whose states the tests set; saving writes its bare frame again.
class ViewerDocument : public FakeDocument {
public:
    explicit ViewerDocument(const CQDocTypeRow* row) : FakeDocument(row) {}

    int GetDocKind() override { return docKind; }
    IComQDocManager* GetDocManager() override { return manager; }
    BOOL IsModified() override { return modified; }
    void SetModifiedState(BOOL state) override { modified = state; }
    BOOL IsReadOnly() override { return readOnly; }
    void SetUserData(std::int64_t value) override { userData = value; }
    std::int64_t GetUserData() override { return userData; }
    BOOL SaveToStream(CBaseOutputStream* stream, const WCHAR*, CWString&) override {
        CMMem bytes;
        ++saves;
        return !saveFails && SaveToMemory(bytes) && stream->Write(bytes.GetBlock(), bytes.GetSize());
    }
    CComDocData* GetDocDataOfType(const WCHAR* typeId) override {
        return std::u16string(typeId ? typeId : u"") == kPrgDocDataTypeId ? &data : nullptr;
    }
    BOOL CloneDocData(CPrgDocData** out) override {
        *out = new CPrgDocData(0);
        return 1;
    }
    CComQDocViewer* CreateViewer(wxWindow* parent, IComViewerOwner* owner) override {
        lastOwner = owner;
        ViewerLog().push_back("CreateViewer");
        if (GetDocTypeRow()->kind == kDialogRow.kind) {
            dialogOwnerActive = owner->IsActiveViewer();
            return nullptr;
        }
        if (!giveViewer) return nullptr;
        viewer = std::make_unique<RecordingViewer>(parent);
        return viewer.get();
    }

    static inline bool giveViewer = true;
    static inline bool saveFails = false;
    static inline int saves = 0;
    static inline IComViewerOwner* lastOwner = nullptr;
    static inline BOOL dialogOwnerActive = -1;
    int docKind = 0;
    IComQDocManager* manager = nullptr;
    BOOL modified = 0, readOnly = 0;
    std::int64_t userData = 0;
    std::unique_ptr<RecordingViewer> viewer;
    CPrgDocData data{0};
};

class ViewerDocProvider : public FakeDocProvider {
public:
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        askedExtension = extension;
        *row = _wcsicmp(extension, u"dlg") == 0 ? &kDialogRow : &kEditorRow;
        const bool known = _wcsicmp(extension, u"q") == 0 || _wcsicmp(extension, u"9.png") == 0 ||
                           _wcsicmp(extension, u"dlg") == 0;
        return known ? const_cast<ViewerDocProvider*>(this) : nullptr;
    }
    int CreateDocument(const WCHAR* extension, CComQDocument** document) override {
        auto* made = new ViewerDocument(_wcsicmp(extension, u"dlg") == 0 ? &kDialogRow : &kEditorRow);
        made->manager = this;
        *document = made;
        return 0;
    }
};
