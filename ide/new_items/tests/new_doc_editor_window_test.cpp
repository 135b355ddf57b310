// The new-document command of the running IDE with the real editor plug-in: the dialog writes a new
// ".tsq" and the document opens as the editor's page of the main window. A picture goes to the
// screenshots folder.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <string>

#include "ide/build/project_builder.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/new_items/new_doc_dialog.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/scratch_surface.h"
#include "ide/shell/solution_host_link.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/solution_host.h"
#include "ide/tests/box_recorder.h"
#include "ide/tests/plugin_install.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/service_interfaces.h"
#include "ui/edit_browse_ctrl.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace fs = std::filesystem;

namespace {

// The new-document command's number in the application's table.
constexpr int kCmdNewDocument = 57600;

// The IDE's objects as the application joins them, with the editor plug-in loaded and the main window
// shown.
class NewDocDialogEditor : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be
        // checked again here. The frame then stays null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The plug-in comes first: the document managers, and the commands collected further down,
        // are taken from the same install host.
        const std::string report = install.Install(QUARR_EDITOR_PLUGIN, false);
        ASSERT_FALSE(install.host.GetDocManagers().empty()) << report;
        SetSolutionHost(&link);
        frameHost.SetDocumentServices(&documents, &session, &scratch);
        documents.SetCommandHost(&frameHost.GetDocumentCommandHost());
        install.host.SetDocuments(&documents);
        frameHost.CollectPluginCommands();
        // The frame is made with new and never deleted directly; TearDown hands it to Destroy, as
        // wxWidgets requires for top-level windows.
        frame = new CMainFrame(frameHost, true);
        ASSERT_TRUE(frame->CreateFrame());
        frameHost.SetMainFrame(frame);
        install.host.SetMainWindow(frame);
        documents.SetHost(&frameHost);
        documents.SetDialogParent(frame);
        frame->SetSize(1280, 800);
        frame->Show();
        // Lets the size and show events run, so the test starts with a laid-out window.
        PumpEvents();
    }
    // Undoes SetUp from the inside out. The documents close while their host and the main window
    // still exist, then each pointer to the frame is cleared before the frame goes, because the
    // objects holding them live on until the fixture itself is destroyed.
    void TearDown() override {
        if (frame) {
            documents.CloseAllDocuments();
            documents.SetHost(nullptr);
            install.host.SetMainWindow(nullptr);
            frameHost.SetMainFrame(nullptr);
            // Destroy on a top-level window only queues the deletion; pumping the events
            // afterwards lets it happen while the fixture's members still exist.
            frame->Destroy();
            PumpEvents();
        }
        // Outside the frame check, because SetUp may have stopped after these links were set but
        // before a frame existed.
        install.host.SetDocuments(nullptr);
        SetSolutionHost(nullptr);
    }

    // Appended to failed assertions, so that a refusal by the dialog shows its reason in the test
    // log.
    std::string Boxes() const {
        std::string all;
        for (const std::string& text : boxes.texts) all += text + "\n";
        return all;
    }
    // The list entry of the document type with the extension, or -1.
    int EntryOf(CNewDocFileDialog& dialog, const std::u16string& extension) const {
        const std::vector<IComQDocManager*>& managers = install.host.GetDocManagers();
        const std::vector<NEW_DOC_ENTRY>& list = dialog.Form().List();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // An entry's value holds the manager's index in bits 0-15 and the row of its type
            // table in bits 16-31: 0x00010000 is row 1 of manager 0.
            const std::size_t manager = static_cast<std::size_t>(list[i].value & 0xFFFF);
            const std::int64_t row = (list[i].value >> 16) & 0xFFFF;
            if (manager < managers.size() && managers[manager]->GetDocTypes()[row].extension == extension)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The order of these members matters: later ones are built with references to earlier ones,
    // and destruction runs in reverse, so the install host and the message boxes outlive
    // everything that uses them.
    CPluginInstall install;
    CBoxRecorder boxes;
    CAppMessages messages{install.host, boxes};
    CSolutionHostLink link{install.host, messages};
    CProjectBuilder builder{install.host, messages, nullptr};
    CSolutionSession session{install.host, messages, builder};
    CAppDocuments documents{messages, install.host.DocCache(), install.host, install.host.Solution()};
    CScratchSurface scratch;
    CIdeFrameHost frameHost{install.host, messages, builder};
    CMainFrame* frame = nullptr;
};

}  // namespace

TEST_F(NewDocDialogEditor, ANewTsqOpensInTheEditorsWindow) {
    // The folder exists before the dialog is accepted, so no question about creating it gets in
    // the way.
    fs::create_directories(install.folder.OsFile("work"));
    const CWString location = Stored(install.folder.OsFile("work"));
    bool listed = false;
    // The dialog is driven from inside its modal loop; a refusal ends it, so the test cannot hang.
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CNewDocFileDialog*>(window);
            // The main window is in the same list; it fails the cast and is passed over.
            if (!dialog || !dialog->IsModal()) continue;
            const int entry = EntryOf(*dialog, u"tsq");
            listed = entry >= 0;
            if (!listed) {
                // Without this the modal loop would go on waiting for a user and the command would
                // never return.
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            dialog->List().SetSelection(entry);
            // The name is typed without an extension; the file expected below shows that the
            // chosen type supplies ".tsq".
            static_cast<wxTextCtrl*>(dialog->FindWindow(CNewDocFileDialog::kIdName))
                ->ChangeValue(wxString::FromUTF8("新文档"));
            static_cast<CMyEditBrowseCtrl*>(dialog->FindWindow(CNewDocFileDialog::kIdLocation))
                ->GetEdit()
                ->ChangeValue(ToWxString(location.GetText()));
            dialog->Accept();
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);  // refused: the boxes say why
            return;
        }
    });
    // Blocks until the modal dialog has closed. The call queued above runs inside that loop, which
    // is why it has to be queued before the command is sent.
    ASSERT_TRUE(frameHost.DispatchCommand(kCmdNewDocument, nullptr));
    // Checked before the file, so that a missing document type is not reported as a failed write.
    ASSERT_TRUE(listed) << "the editor's program type is offered";
    PumpEvents();

    const fs::path file = install.folder.OsFile("work") / "新文档.tsq";
    ASSERT_TRUE(fs::is_regular_file(file)) << Boxes();
    // The lookup goes by the stored form of the path, the same conversion that was used for the
    // location.
    CQuarrDevDoc* document = documents.FindOpenDocument(Stored(file).GetText());
    ASSERT_NE(document, nullptr) << Boxes();
    EXPECT_EQ(documents.GetActivePluginDocument(), document);
    CComQDocViewer* viewer = document->GetEditorViewer();
    ASSERT_NE(viewer, nullptr) << "opened in the editor's view";
    wxWindow* page = viewer->GetWindowHandle();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wxGetTopLevelParent(page), frame);
    // This also looks at the parents, so a page that is shown itself but sits in a hidden one
    // would fail.
    EXPECT_TRUE(page->IsShownOnScreen());
    EXPECT_GT(page->GetClientSize().GetWidth(), 0);
    EXPECT_FALSE(document->GetPluginDocument()->IsModified()) << "the new file holds what the page shows";

    // Taken last, when the checks have shown that the page is visible and has a width.
    const wxImage shot = CaptureClientArea(frame);
    const fs::path picture = fs::path(QUARR_SCREENSHOT_DIR) / "new_document_editor.png";
    fs::create_directories(picture.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
}
