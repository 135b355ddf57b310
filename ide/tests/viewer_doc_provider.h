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
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/viewer_owner.h"
#include "port/text_codec.h"

// Gives tests documents and viewers that record calls instead of doing the work. ViewerDocProvider
// maps an extension to a type row and makes a ViewerDocument, whose CreateViewer makes a
// RecordingViewer; both write to the single log behind ViewerLog. Tests steer the answers through
// public fields. Some of these are static, so they act on every document and keep their values
// until a test sets them back, as does the log until it is cleared.
constexpr CQDocTypeRow kEditorRow = {u"test.ne", u"1", 1, 0, 0, u"测试/程序", u"q", 2, 1, u"", u"", 0, 0};
// Among the numbers only the one after the extension differs from kEditorRow, 1 instead of 2;
// CreateViewer tells the two types apart by kind.
constexpr CQDocTypeRow kDialogRow = {u"test.dlg", u"1", 1, 0, 0, u"测试/对话框", u"dlg", 1, 1, u"", u"", 0, 0};

// A static inside an inline function is one object for the whole program, so each source file that
// includes this header sees the same log.
inline std::vector<std::string>& ViewerLog() {
    static std::vector<std::string> log;
    return log;
}

// A null text is logged as an empty one.
inline std::string LogText(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Lives as the editor's viewers do: the document's list holds the creation reference until the host
// detaches it.
class RecordingViewer : public CComQDocViewer {
public:
    // The parent window owns the panel. The count of living viewers rises here and falls in the
    // destructor, so a test can check that none is left.
    explicit RecordingViewer(wxWindow* parent) : m_window(new wxPanel(parent)) { ++alive; }
    ~RecordingViewer() override {
        DestroyViewWindow();
        --alive;
    }

    void DestroyAndFree(std::int64_t flags) override {
        DestroyViewWindow();
        // Only the lowest bit matters: 1 or 3 frees the object, 0 or 2 just removes the window.
        if (flags & 1) delete this;
    }
    // The window may have gone with its parent view already.
    void DestroyViewWindow() override {
        // The weak reference turns null once the window is deleted, by its parent or by an earlier
        // call, so the destructor can call this again without effect.
        if (m_window) m_window->Destroy();
    }
    bool IsCaretInComment() override { return Log("IsCaretInComment", caretInComment); }
    bool InsertText(const WCHAR* text) override { return Log("InsertText " + LogText(text), true); }
    std::uint64_t SetActive(bool active) override { return Log("SetActive " + std::to_string(active), false); }
    bool InsertDocumentContent(CComQDocument*, std::int64_t) override { return Log("InsertDocumentContent", true); }
    void CloseTipWindows() override { Log("CloseTipWindows", false); }
    wxWindow* GetWindowHandle() override { return m_window; }
    CComQDocument* GetDocument() override { return nullptr; }
    bool HasSelection() override { return false; }
    void DetachFromDocument() override {
        if (Log("DetachFromDocument", listed)) Release();
        listed = false;
    }
    // The caret's shown line number and its character position + 1, as the editor answers them.
    std::uint64_t GetViewTag() override { return std::uint64_t(caretLine); }
    std::int64_t GetCaretLineNumber() override { return caretColumn; }
    bool GetSelectedText(CWString& out) override { return out.Assign(u""), false; }
    bool GotoLine(std::int64_t line) override { return Log("GotoLine " + std::to_string(line), true); }
    std::int64_t GetCaretElementId(bool*) override { return caretElement; }
    bool ShowElement(std::int64_t id) override { return Log("ShowElement " + std::to_string(id), true); }
    // Logged under "SelectElement", and it moves the caret element first, so GetCaretElementId
    // then answers this id. ShowElement leaves it alone.
    bool ShowElementAgain(std::int64_t id) override {
        caretElement = id;
        return Log("SelectElement " + std::to_string(id), true);
    }
    bool ExecuteCommand(std::int64_t id, CQDocCommandState* state, std::int64_t) override {
        // The last word tells a query from an execution: id 5 with a null state is logged as
        // "ExecuteEditCommand 5 run". A state passed in is not changed.
        return Log("ExecuteEditCommand " + std::to_string(id) + (state ? " state" : " run"), handlesCommands);
    }
    void RecalcLayout() override { Log("RecalcLayout", false); }
    void RefreshView() override { Log("RefreshView", false); }
    void OnIdleTick(std::uint64_t) override { Log("OnIdleTick", false); }

    static inline int alive = 0;
    std::int64_t caretLine = 7;
    std::int64_t caretColumn = 3;
    std::int64_t caretElement = 0;
    bool handlesCommands = true;
    bool listed = true;
    bool caretInComment = false;

private:
    // Returns the result it is given, so a method can log and answer in one expression.
    static bool Log(const std::string& call, bool result) {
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
        // Counts attempts, not successes: it rises even when saveFails is set.
        ++saves;
        // Stops at the first step that fails, so with saveFails nothing is put into the stream.
        return !saveFails && SaveToMemory(bytes) && stream->Write(bytes.GetBlock(), bytes.GetSize());
    }
    CComDocData* GetDocDataOfType(const WCHAR* typeId) override {
        // The block stays a member of the document, so the pointer is valid only as long as the
        // document is.
        return std::u16string(typeId ? typeId : u"") == kPrgDocDataTypeId ? &data : nullptr;
    }
    BOOL CloneDocData(CPrgDocData** out) override {
        *out = new CPrgDocData(0);
        return 1;
    }
    // The owner and the log entry are recorded before the cases divide, so a test sees the call
    // even when it gets null. A dialog document asks the owner at once whether it is active and
    // never makes a viewer; a program document makes one unless giveViewer is off.
    CComQDocViewer* CreateViewer(wxWindow* parent, IComViewerOwner* owner) override {
        lastOwner = owner;
        ViewerLog().push_back("CreateViewer");
        if (GetDocTypeRow()->kind == kDialogRow.kind) {
            dialogOwnerActive = owner->IsActiveViewer();
            return nullptr;
        }
        if (!giveViewer) return nullptr;
        viewer = new RecordingViewer(parent);
        return viewer;
    }

    // Static, so a test can set it before the provider has made the document.
    static inline bool giveViewer = true;
    static inline bool saveFails = false;
    static inline int saves = 0;
    static inline IComViewerOwner* lastOwner = nullptr;
    // Stays -1 until a dialog document has asked its owner, which keeps "not asked" apart from an
    // answer of 0.
    static inline BOOL dialogOwnerActive = -1;
    int docKind = 0;
    IComQDocManager* manager = nullptr;
    BOOL modified = 0, readOnly = 0;
    std::int64_t userData = 0;
    // The last viewer made; it lives while the document's list or a host holds it.
    RecordingViewer* viewer = nullptr;
    CPrgDocData data{0};
};

class ViewerDocProvider : public FakeDocProvider {
public:
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        // Noted even for an extension that turns out to be unknown.
        askedExtension = extension;
        *row = _wcsicmp(extension, u"dlg") == 0 ? &kDialogRow : &kEditorRow;
        const bool known = _wcsicmp(extension, u"q") == 0 || _wcsicmp(extension, u"9.png") == 0 ||
                           _wcsicmp(extension, u"dlg") == 0;
        // The null result alone says that the type is unknown: "txt" still gets kEditorRow in row.
        // The cast is needed because this const method returns a changeable manager.
        return known ? const_cast<ViewerDocProvider*>(this) : nullptr;
    }
    int CreateDocument(const WCHAR* extension, CComQDocument** document) override {
        // No check for known extensions here: whatever is not "dlg" becomes a program document.
        // The caller takes over the new object.
        auto* made = new ViewerDocument(_wcsicmp(extension, u"dlg") == 0 ? &kDialogRow : &kEditorRow);
        // Lets GetDocManager lead from the document back to this provider.
        made->manager = this;
        *document = made;
        return 0;
    }
};
