// The library manual made when it is first needed: which of the IDE's and the plug-ins' look-ups make
// it, which wait for it, and the plug-ins' manual service offered while a manual is or can be made.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "ide/docs/ide_help.h"
#include "ide/documents/app_documents.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/scratch_surface.h"
#include "ide/tests/box_recorder.h"
#include "ui/tests/gui_test.h"

namespace {

class IdeHelpManual : public GuiTest {
protected:
    CQuarrDevHost host;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CAppDocuments documents{messages, host.DocCache(), host, host.Solution()};
    CScratchSurface scratch;
    CIdeHelp help{host, documents, messages, scratch, QUARR_DATA_DIR};
};

}  // namespace

TEST_F(IdeHelpManual, LookUpsMakeTheManualAndTheReloadWaitsForIt) {
    EXPECT_EQ(GetLibraryManualHook(), nullptr) << "no manual and no maker: no service";
    EXPECT_EQ(host.GetManualEntryFlag(u"/a/b.qdoc"), 0);

    int made = 0;
    help.SetManualMaker([&made] { ++made; });
    EXPECT_EQ(GetLibraryManualHook(), static_cast<ILibraryManualHook*>(&help));
    EXPECT_EQ(made, 0) << "offering the service makes nothing";
    // The catalogue read again after a package installation is read when the manual is made.
    help.ReloadLibraries();
    EXPECT_EQ(made, 0);
    // Each look-up that needs the manual asks for it (this maker makes none, so each asks again).
    EXPECT_EQ(host.GetManualEntryFlag(u"/a/b.qdoc"), 0);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(help.SearchLibrary(u"文本", u"tovik.qproject.pc.server.1"));
    EXPECT_EQ(made, 2);
    help.ShowModuleFile(u"/a/b.qdoc", u"tovik.qproject.pc.server.1");
    EXPECT_EQ(made, 3);

    help.SetManualMaker({});
    EXPECT_EQ(GetLibraryManualHook(), nullptr);
    EXPECT_EQ(host.GetManualEntryFlag(u"/a/b.qdoc"), 0);
    EXPECT_EQ(made, 3);
}

// The maker runs once: the manual it made answers every later look-up.
TEST_F(IdeHelpManual, TheMadeManualAnswersLaterLookUps) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "manual");
    int made = 0;
    help.SetManualMaker([&] {
        ++made;
        auto* manual = new CLibManualDialog;
        ASSERT_TRUE(manual->Create(frame, help.Catalogue(), help.GetImageList(), help));
        help.SetManual(manual);
        manual->ReloadLibraries(true);
    });
    EXPECT_EQ(host.GetManualEntryFlag(u"/a/b.qdoc"), 0);
    EXPECT_NE(help.GetManual(), nullptr);
    EXPECT_FALSE(help.SearchLibrary(u"文本", u"tovik.qproject.pc.server.1"));
    help.ReloadLibraries();
    EXPECT_EQ(made, 1);
    help.SetManualMaker({});
    help.SetManual(nullptr);
    frame->Destroy();
    PumpEvents();
}
