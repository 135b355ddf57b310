// The new-item dialogs' windows under the display: the list images (the 32 x 32 rule, a template
// bitmap that does not load), the greyed document types, OK through the window, and a picture.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <filesystem>

#include "ide/new_items/new_doc_dialog.h"
#include "ide/new_items/new_project_dialog.h"
#include "ide/new_items/tests/new_item_fixture.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/fake_doc_provider.h"
#include "ui/image_list_box.h"
#include "ui/wx_convert.h"
#include "ui/tests/gui_test.h"

using fake_solution_host::kAlphaType;

namespace {

// Makes a solid blue bitmap of the given size. It is cleared with a brush because the pixels of a
// new bitmap are not defined.
wxBitmap Square(int size) {
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    return bitmap;
}

// Returns nothing because a fatal assertion can only be used in a void function. The folders are
// made first, since saving an image does not create them.
void SaveBmp(const std::filesystem::path& path, int size) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(Square(size).ConvertToImage().SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP));
}

void SavePicture(wxWindow* window, const char* name) {
    // Lets pending layout and paint events finish, otherwise the picture could show a half-drawn
    // window.
    PumpEvents();
    const wxImage shot = CaptureClientArea(window);
    const std::filesystem::path file = std::filesystem::path(QUARR_SCREENSHOT_DIR) / name;
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}

// A manager of one "q" type, its table ended by an empty row.
class OneTypeManager : public IComQDocManager {
public:
    CComObject* GetPluginObject() override { return nullptr; }
    int CreateDocument(const WCHAR*, CComQDocument** document) override {
        *document = nullptr;
        // Creation always fails here; the window tests need the type table only, never a document.
        return 1;
    }
    const CQDocTypeRow* GetDocTypes() override { return rows; }
    CQDocTypeRow rows[2] = {kProgramRow, {}};
};

class NewItemDialogs : public NewItemFixture {
protected:
    void SetUp() override {
        // Dialogs cannot be built without a running GUI application. The skip also leaves SetUp,
        // so the types stay empty.
        if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
        record.projectTypeId = kAlphaType;
        record.templatePath = u"PC平台/阿尔法程序";
        record.documentKinds = u"q";
        record.bitmapId = 3;
        auto entry = std::make_unique<CProjectTypeEntry>();
        // The entry only points at the record, which is a member declared before the types and so
        // outlives them.
        entry->typeRecord = &record;
        types.push_back(std::move(entry));
    }
    // Adds a template to the single project type. Its project folder is never created, so such an
    // entry can be listed and drawn but not used to make a project.
    void AddTemplate(const char16_t* name, const std::u16string& bitmap) {
        auto added = std::make_unique<CProjectWizardTemplate>();
        added->name.Assign(name);
        added->bitmap.Assign(bitmap.c_str());
        added->projectFolder.Assign(Stored("none").c_str());
        types.front()->templates.push_back(std::move(added));
    }
    // A negative number means that the entry has no image.
    static std::int64_t ImageOf(CImageListBox& list, std::int64_t index) {
        return list.GetEntries().GetEntry(index)->image;
    }

    CProjectTypeRecord record{};
    std::vector<std::unique_ptr<CProjectTypeEntry>> types;
    // The type's bitmap is 32 x 32; the loader counts its calls.
    int loads = 0;
    // Only id 3, the number given to the type's record, yields a picture of the required size; any
    // other id gets an invalid bitmap, the sign that nothing could be loaded.
    ResourceBitmapLoader loader = [this](CComObject*, std::int64_t id) {
        ++loads;
        return id == 3 ? Square(kNewItemImageSize) : wxBitmap();
    };
};

TEST_F(NewItemDialogs, ProjectImagesFollowTheSizeRule) {
    SaveBmp(folder.OsFile("tpl/good/wizard.bmp"), 32);
    SaveBmp(folder.OsFile("tpl/small/wizard.bmp"), 16);
    AddTemplate(u"模板/正好", Stored("tpl/good/wizard.bmp"));
    AddTemplate(u"模板/太小", Stored("tpl/small/wizard.bmp"));
    // Nothing is saved under this path, so loading it has to fail.
    AddTemplate(u"模板/读不出", Stored("tpl/missing/wizard.bmp"));
    CNewProjectDialog dialog(nullptr, types, app, nullptr, loader);
    CImageListBox& list = dialog.List();
    // The type itself and its three templates, in the order they were added.
    ASSERT_EQ(list.GetItemCount(), 4u);
    EXPECT_GE(ImageOf(list, 0), 0);  // the type's own bitmap
    EXPECT_GE(ImageOf(list, 1), 0);  // a 32 x 32 template bitmap
    // A bitmap that loads but has the wrong size is dropped without falling back to the type's;
    // the fallback is for files that cannot be read.
    EXPECT_LT(ImageOf(list, 2), 0);  // 16 x 16: no image
    EXPECT_GE(ImageOf(list, 3), 0);  // not loadable: the type's bitmap
    // Once for the type's own entry and once for the template whose file is missing; the other two
    // templates never ask the library.
    EXPECT_EQ(loads, 2);
    dialog.Show();
    SavePicture(&dialog, "new_project_dialog.png");
}

TEST_F(NewItemDialogs, ProjectOkThroughTheWindow) {
    // The location exists, so accepting does not stop to ask whether to create it.
    std::filesystem::create_directories(folder.OsFile("work"));
    CNewProjectDialog dialog(nullptr, types, app, nullptr, loader);
    auto* name = static_cast<wxTextCtrl*>(dialog.FindWindow(CNewProjectDialog::kIdProjectName));
    auto* location = dialog.FindWindow(CNewProjectDialog::kIdLocation);
    auto* solutionName = static_cast<wxTextCtrl*>(dialog.FindWindow(CNewProjectDialog::kIdSolutionName));
    ASSERT_TRUE(name && location && solutionName);
    // With no open solution and no target folder the choice starts on a new solution, the one case
    // in which its name can be typed.
    EXPECT_TRUE(solutionName->IsEnabled());
    dialog.Accept();  // no name yet: refused, the dialog stays
    EXPECT_EQ(dialog.GetProject(), nullptr);
    name->ChangeValue("p");
    solutionName->ChangeValue("s");
    // The location control is made of several windows; its first child is the text field.
    static_cast<wxTextCtrl*>(location->GetChildren().front())->ChangeValue(ToWxString(Stored("work").c_str()));
    // The same dialog is accepted again, which shows that the refusal above left it usable.
    dialog.Accept();
    EXPECT_NE(dialog.GetProject(), nullptr) << app.Boxes();
}

TEST_F(NewItemDialogs, DocumentTypesOfOtherKindsAreGrey) {
    OpenSolution();
    std::filesystem::create_directories(folder.OsFile("work/a"));
    // Alpha is the only project, so the project box has one line and the types are judged against
    // alpha's kinds.
    CQProject* alpha = app.solution.Root().AddNewProject(&app.solution, solutionHost.Type(kAlphaType), u"a",
                                                         Stored("work/a/a.qprj").c_str());
    ASSERT_TRUE(alpha);
    OneTypeManager manager;
    std::vector<IComQDocManager*> managers{&manager};
    CNewDocFileDialog dialog(nullptr, managers, app, nullptr, loader);
    EXPECT_EQ(dialog.ProjectBox().GetCount(), 1u);
    // One entry from a table of two rows: the empty row only ends the table and is not listed.
    ASSERT_EQ(dialog.List().GetItemCount(), 1u);
    // The fake manager's "q" documents fit the alpha project.
    EXPECT_FALSE(dialog.List().GetEntries().IsGrey(0));
    dialog.Show();
    SavePicture(&dialog, "new_doc_dialog.png");
}

}  // namespace
