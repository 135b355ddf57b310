// The editor library's resources as it reads them when it starts: the pictures of the source tree, and
// the checks that refuse a data folder missing one or holding a mask strip of the wrong size.
#include "editor/ne_qdoc_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(QUARR_SOURCE_DIR) / "editor" / "res";

std::u16string DataFolder(const fs::path& folder) { return FromOsPath(folder.string()) + u"\\"; }

TEST(EditorPluginResources, ThePicturesHaveTheSizesTheEditorDrawsWith) {
    CNEQDocApp app;
    ASSERT_TRUE(app.LoadResources(DataFolder(kResources.parent_path()).c_str()));
    EXPECT_EQ(app.GetLinkerArrowWidth(), 7);
    EXPECT_EQ(app.GetLinkerArrowHeight(), 4);
    EXPECT_EQ(app.GetMaskGlyphs().GetWidth(), 6 * 16);  // check, plus, minus, cross, outlined plus and minus
    EXPECT_EQ(app.GetMaskGlyphs().GetHeight(), 16);
    EXPECT_TRUE(app.GetDropDownArrow().IsOk());
    const wxImage& cursor = app.GetLinkCursorImage();
    ASSERT_TRUE(cursor.IsOk());
    EXPECT_EQ(cursor.GetWidth(), 32);
    EXPECT_EQ(cursor.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 31);
    EXPECT_EQ(cursor.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 0);
    EXPECT_TRUE(cursor.IsTransparent(0, 31));  // the arrow points to the upper right
    EXPECT_FALSE(cursor.IsTransparent(30, 1));
    // The element icons (23, package last) and the editor glyphs (7, bookmark last), 16 high.
    const struct {
        int id, images;
    } strips[] = {{CNEQDocApp::kElementIcons, 23}, {CNEQDocApp::kMarkGlyphs, 7}};
    for (const auto& s : strips) {
        wxImage strip;
        ASSERT_TRUE(
            strip.LoadFile((kResources / (std::to_string(s.id) + ".png")).string(), wxBITMAP_TYPE_PNG));
        EXPECT_EQ(strip.GetWidth(), 16 * s.images) << s.id;
        EXPECT_EQ(strip.GetHeight(), 16) << s.id;
    }
}

TEST(EditorPluginResources, MissingOrMisshapenResourcesRefuseTheStart) {
    const struct {
        const char* what;
        int removed;   // resource left out, 0 none
        int replaced;  // resource whose file another takes, 0 none
        int replacement;
        bool loads;
    } cases[] = {
        {"all there", 0, 0, 0, true},
        {"no linker arrow", 1004, 0, 0, false},
        {"no drop-down arrow", 1030, 0, 0, false},
        {"no mask glyphs", 1009, 0, 0, false},
        {"mask glyphs not a multiple of 16", 0, 1009, 1004, false},
        {"no element icons", 320, 0, 0, false},
        {"no editor glyphs", 1008, 0, 0, false},
        {"no link pointer", 1031, 0, 0, true},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        fs::copy(kResources, folder.OsFile("res"));
        if (c.removed) fs::remove(folder.OsFile("res/" + std::to_string(c.removed) + ".png"));
        if (c.replaced)
            fs::copy_file(folder.OsFile("res/" + std::to_string(c.replacement) + ".png"),
                          folder.OsFile("res/" + std::to_string(c.replaced) + ".png"),
                          fs::copy_options::overwrite_existing);
        CNEQDocApp app;
        EXPECT_EQ(app.LoadResources(DataFolder(folder.OsFile("")).c_str()), c.loads) << c.what;
    }
    CNEQDocApp app;
    EXPECT_FALSE(app.LoadResources(u"/nonexistent/quarr/"));
}

}  // namespace
