// A library's resources by id: PNG files under res/ of its data folder, the data folder named after the
// library file, strips cut into image lists with a mask colour, and private clipboard formats.
#include "ui/module_resources.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/imaglist.h>

#include <filesystem>

#include "port/library.h"
#include "port/os_path.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"
#include "ui/clipboard_format.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// A strip of count 16 x 16 images: magenta but for one grey pixel in each image.
wxImage Strip(int count, int height = 16) {
    wxImage strip(16 * count, height);
    strip.SetRGB(wxRect(0, 0, 16 * count, height), 255, 0, 255);
    // The grey pixel sits at (3, 3) of its own image, so in the strip image 1 has it at x = 19.
    for (int i = 0; i < count; ++i) strip.SetRGB(16 * i + 3, 3, 128, 128, 128);
    return strip;
}

// The trailing backslash belongs to the folder text, as in what GetModuleDataFolder returns.
std::u16string DataFolder(const ScratchFolder& folder) { return folder.File("") + u"\\"; }

void SaveResource(const ScratchFolder& folder, int id, const wxImage& image) {
    // Image handlers are kept in one list for the whole process, so the PNG one is added only if
    // it is not there yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(folder.OsFile("res"));
    // A failed assertion leaves only this helper; the calling test runs on and fails at its own
    // load check.
    ASSERT_TRUE(image.SaveFile(
        wxString::FromUTF8(folder.OsFile("res/" + std::to_string(id) + ".png").string()), wxBITMAP_TYPE_PNG));
}

TEST(ModuleResources, ResourcesAreNumberedPngFilesOfTheDataFolder) {
    ScratchFolder folder;
    SaveResource(folder, 320, Strip(3));
    wxImage loaded;
    ASSERT_TRUE(LoadResourceImage(DataFolder(folder).c_str(), 320, loaded));
    EXPECT_EQ(loaded.GetWidth(), 48);
    EXPECT_EQ(loaded.GetHeight(), 16);
    EXPECT_FALSE(LoadResourceImage(DataFolder(folder).c_str(), 321, loaded));
    EXPECT_EQ(loaded.GetWidth(), 48);  // unchanged
    std::filesystem::create_directories(folder.OsFile("res"));
    // The file exists but does not decode, a different failure from the missing 321 above.
    WriteOsFile(folder.OsFile("res/7.png"), "no image");
    EXPECT_FALSE(LoadResourceImage(DataFolder(folder).c_str(), 7, loaded));
}

TEST(ModuleResources, TheDataFolderIsNamedAfterTheLibraryFile) {
    CWString folder;
    // Strip is compiled into the test program, so its address leads to the program's own file. The
    // expected folder is the whole path plus a backslash, which holds for a program name without a
    // dot.
    GetModuleDataFolder(reinterpret_cast<const void*>(&Strip), folder);
    const std::string program = GetModuleFilePathOfAddress(reinterpret_cast<const void*>(&Strip));
    EXPECT_EQ(std::u16string(folder.GetText()), FromOsPath(program) + u"\\");
    const void* inLibrary = reinterpret_cast<const void*>(&wxInitAllImageHandlers);  // a shared library
    GetModuleDataFolder(inLibrary, folder);
    const std::u16string library = FromOsPath(GetModuleFilePathOfAddress(inLibrary));
    // The name is cut at its first dot, not its last: libabc-3.2.so.0 gives the folder libabc-3.
    const std::u16string name = library.substr(library.find_last_of(u'\\') + 1);
    EXPECT_EQ(std::u16string(folder.GetText()),
              library.substr(0, library.size() - name.size()) + name.substr(0, name.find(u'.')) + u"\\");
}

TEST(ModuleResources, PrivateClipboardFormatsAreRegisteredOncePerName) {
    // Formats stay registered for the process, so the counts are compared with the number found at
    // the start.
    const int before = GetPrivateClipboardFormatCount();
    const wxDataFormat& first = RegisterPrivateClipboardFormat(u"QuarrTestClip.A");
    // Addresses are compared: asking again must return the very same object, and the reference
    // must still hold after another name is registered.
    EXPECT_EQ(&RegisterPrivateClipboardFormat(u"QuarrTestClip.A"), &first);
    EXPECT_EQ(GetPrivateClipboardFormatCount(), before + 1);
    EXPECT_EQ(FromWxString(first.GetId()), u"QuarrTestClip.A");
    EXPECT_NE(&RegisterPrivateClipboardFormat(u"QuarrTestClip.B"), &first);
    EXPECT_EQ(GetPrivateClipboardFormatCount(), before + 2);
}

class ModuleResourcesGui : public GuiTest {};

TEST_F(ModuleResourcesGui, StripsBecomeImageListsWithTheMaskColourTransparent) {
    std::unique_ptr<wxImageList> list = MakeStripImageList(Strip(5), 16, 0xFF00FF);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetImageCount(), 5);
    const wxImage second = list->GetBitmap(1).ConvertToImage();
    // Transparency may come back as a mask or as alpha, depending on the platform; IsTransparent
    // looks at both.
    ASSERT_TRUE(second.HasMask() || second.HasAlpha());
    EXPECT_TRUE(second.IsTransparent(0, 0));
    EXPECT_FALSE(second.IsTransparent(3, 3));

    // Strips that do not divide into whole images are refused: 20 pixels of width leave 4 over,
    // and below a height of 15 does not fit 16.
    EXPECT_EQ(MakeStripImageList(Strip(2).GetSubImage(wxRect(0, 0, 20, 16)), 16, 0xFF00FF), nullptr);
    EXPECT_EQ(MakeStripImageList(Strip(2, 15), 16, 0xFF00FF), nullptr);
    // A refill replaces the images, so 5 become 3 and not 8.
    EXPECT_TRUE(RefillStripImageList(*list, Strip(3), 0xFF00FF));
    EXPECT_EQ(list->GetImageCount(), 3);
    // A strip of the wrong height is refused before the list is touched, so the 3 images remain.
    EXPECT_FALSE(RefillStripImageList(*list, Strip(2, 20), 0xFF00FF));
    EXPECT_EQ(list->GetImageCount(), 3);
}

}  // namespace
