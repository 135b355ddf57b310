// A program document of the plug-in's document manager (a class whose method holds statements) and a
// shown frame to make its viewers in, for the tests on real windows under Xvfb.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_qdoc_app.h"
#include "editor/ne_setting_groups.h"
#include "editor/ne_doc_setting.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/tests/window/view_fixture.h"
#include "port/os_path.h"
#include "ui/tests/gui_test.h"

class EditorViewerGuiFixture : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GetNEDocSetting().ApplyLook();
        // The pictures of the source tree, as the library reads them when it starts.
        ASSERT_TRUE(NEApp().LoadResources(
            (FromOsPath((std::filesystem::path(QUARR_SOURCE_DIR) / "editor").string()) + u"/").c_str()));
        CComQDocument* made = nullptr;
        ASSERT_EQ(plugin.GetDocManager().CreateDocument(u"q", &made), 0);
        document = static_cast<CComNEDocument*>(made);
        CWString report;
        document->GetData().Clear();
        ASSERT_TRUE(document->GetData().LoadFromSourceText(ProgramWithStatements(statements).c_str(), &report));
        document->GetData().RenumberLines();
        frame = new wxFrame(nullptr, wxID_ANY, "viewer", wxDefaultPosition, wxSize(640, 480));
        frame->Show();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        PumpEvents();
        if (document) document->Release();
    }

    std::int64_t statements = 40;  // the program's statements, set before SetUp
    CNEComLibPlugin plugin;
    CComNEDocument* document = nullptr;
    wxFrame* frame = nullptr;
    CRecordingViewerOwner owner;
    NoVariableOffers noVariableOffers;
};
