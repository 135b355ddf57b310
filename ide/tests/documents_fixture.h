// The open documents over the recording plug-in documents, with a fake main window that makes each
// document's page (a real view on a hidden frame) and records what the documents ask of it.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/documents/quarr_dev_view.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/fake_solution_host.h"
#include "ide/tests/search_doc_provider.h"
#include "plugin_api/function_processor.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

// Joins a real CAppDocuments to a fake main window, so that opening a path runs the real document
// code and ends in a real view on a hidden frame. CAppDocuments calls the host to make a page, and
// the host calls back into CreateView, which is why SetUp must fill in host.documents and
// host.parent before the first Open. The host keeps the pages by document and tracks the active
// one, while DocumentsTest owns the whole set and takes it down in a fixed order.
class FakeDocumentHost : public IDocumentHost {
public:
    bool CreateDocumentFrame(CMBaseDoc& document) override {
        // Fails before any page is stored or the active document changes, so a refused frame
        // leaves no trace in the host.
        if (createFails) return false;
        pages[&document] = documents->CreateView(&document, parent, 0);
        active = &document;
        return pages[&document] != nullptr;
    }
    void ActivateDocumentFrame(CMBaseDoc& document) override {
        active = &document;
        ++activations;
    }
    void DestroyDocumentFrame(CMBaseDoc& document) override {
        // A document whose frame was never made has no entry, hence the count check. The entry and
        // the active pointer go too, as both would outlive the document.
        if (pages.count(&document)) pages[&document]->Destroy();
        pages.erase(&document);
        if (active == &document) active = nullptr;
    }
    CMBaseDoc* GetActiveDocument() override { return active; }
    void PostFrameUpdate() override { ++frameUpdates; }
    void ShowStatusTip(const void*, const WCHAR* text) override { tip = LogText(text); }
    wxMemoryDC* GetScratchDC(int, int) override {
        ++scratchAsked;
        // Callers get no drawing surface here; only the number of requests can be checked.
        return nullptr;
    }
    void ShowDocumentCommandMenu(CQuarrDevDoc&, int, int, const CDocCommandEntry*) override { ++menus; }
    const CComCommandRecord* FindPluginCommand(int id, IComFunctionProcessor** processor) override {
        const auto found = commands.find(id);
        if (found == commands.end()) return nullptr;
        *processor = found->second.second;
        // Points into the commands map, so it is valid only while that entry exists. For an
        // unknown id the processor is left unset.
        return &found->second.first;
    }

    CAppDocuments* documents = nullptr;
    wxWindow* parent = nullptr;
    bool createFails = false;
    CMBaseDoc* active = nullptr;
    int activations = 0, frameUpdates = 0, scratchAsked = 0, menus = 0;
    std::string tip;
    std::map<CMBaseDoc*, wxWindow*> pages;
    std::map<int, std::pair<CComCommandRecord, IComFunctionProcessor*>> commands;
};

class DocumentsTest : public GuiTest {
protected:
    // These switches and counters are static and outlive a test, so each one is reset here. If the
    // GUI is not available the set-up stops early and frame stays null, which TearDown takes as
    // the sign that there is nothing to undo.
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::create_directories(folder.OsFile("p"));
        ViewerLog().clear();
        ViewerDocument::giveViewer = true;
        ViewerDocument::saveFails = false;
        ViewerDocument::saves = 0;
        FakeDocument::loads = 0;
        cache.SetProvider(&provider);
        frame = new wxFrame(nullptr, wxID_ANY, "documents");
        host.documents = &documents;
        host.parent = frame;
        documents.SetHost(&host);
        quarrHost.SetDocuments(&documents);
    }
    void TearDown() override {
        if (!frame) return;
        // Documents close first, while the host and the parent frame of their pages still exist.
        // The cache is released last, after the documents and the solution that use its entries.
        documents.CloseAllDocuments();
        frame->Destroy();
        solution.Reset();
        cache.ReleaseAll();
    }

    // A document file that loads (the bare frame).
    std::u16string WriteDoc(const std::string& name) {
        // Lets a test name a nested path such as p/sub/a.q without making the folders first.
        std::filesystem::create_directories(folder.OsFile(name).parent_path());
        FakeDocument document(&kProgramRow);
        EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        return folder.File(name);
    }
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::string FileBytes(const std::string& name) {
        std::ifstream in(folder.OsFile(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    CQuarrDevDoc* Open(const std::u16string& path, CQProject* project = nullptr) {
        // The false lets refusals show their boxes, which the tests then read from the recorder.
        return documents.OpenDocumentPath(project, path.c_str(), false, nullptr, true);
    }
    static ViewerDocument& Object(CQuarrDevDoc* document) {
        // The cast is unchecked: use it only on documents whose plug-in object is a
        // ViewerDocument.
        return *static_cast<ViewerDocument*>(document->GetPluginDocument());
    }

    // The order of the members matters: each one is built from those above it, and destruction
    // runs backwards, so documents goes before the cache and solution it refers to.
    ScratchFolder folder;
    fake_solution_host::CFakeSolutionHost solutionHost{folder};
    CFakePluginOwner owner;
    CBoxRecorder boxes;
    CAppMessages messages{owner, boxes};
    SearchDocProvider provider;
    // The host's cache and solution, so that its document services reach these documents too.
    CQuarrDevHost quarrHost;
    CComDocList& cache = quarrHost.DocCache();
    CQSolution& solution = quarrHost.Solution();
    CAppDocuments documents{messages, cache, provider, solution};
    FakeDocumentHost host;
    // Not deleted by the fixture: wxWidgets frees a frame through Destroy.
    wxFrame* frame = nullptr;
};
