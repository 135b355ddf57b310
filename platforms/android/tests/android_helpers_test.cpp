// The Android plug-in's small helpers wherever they live: texts, file names, language codes, the
// version setting and the name table, build files, debug-information look-ups, the document group's
// look-up by file name, and the image list box and off-screen surface under the display.
#include "platforms/android/android_helpers.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/file_name_parts.h"
#include "base/language_codes.h"
#include "base/mem.h"
#include "base/random_source.h"
#include "base/text_array.h"
#include "base/text_search.h"
#include "compiler/debug_info_object.h"
#include "compiler/debug_info_records.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/text_codec.h"
#include "system/plugin_file_helpers.h"
#include "tests/support/scratch_folder.h"
#include "ui/growing_mem_dc.h"
#include "ui/image_list_box.h"
#include "ui/tests/gui_test.h"

namespace {

// The length comes from a scan for the terminator, so the text must not be null. Comparing as
// UTF-8 lets a failed expectation print readable text.
std::string Utf8(const WCHAR* text) { return Utf16ToUtf8(text, std::char_traits<WCHAR>::length(text)); }

// Binary mode keeps line ends as they are on disk, so callers can compare exact bytes. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(AndroidHelpers, RemoveLinesContainingDropsEveryLineWithEitherPattern) {
    // Kept lines hold on to their own line end, "\r\n" or "\n". A dropped last line takes nothing
    // from the line before it: "keep\nlast note: without end" becomes "keep\n". The last case
    // shows that matching respects case.
    const struct {
        const WCHAR* text;
        const WCHAR* kept;
    } cases[] = {
        {u"keep 1\r\nwarning: x\r\nkeep 2\nnote: y\nkeep 3", u"keep 1\r\nkeep 2\nkeep 3"},
        {u"keep\nlast note: without end", u"keep\n"},
        {u"warning only\n", u""},
        {u"Warning differs in case\n", u"Warning differs in case\n"},
    };
    for (const auto& c : cases) {
        CWString text(c.text);
        // The patterns form one list, each ended by a null; the literal's own terminator then adds
        // the second null that closes the list.
        text.RemoveLinesContaining(u"warning\0note\0");
        EXPECT_EQ(Utf8(text.GetText()), Utf8(c.kept)) << Utf8(c.text);
    }
    // Just the ASCII letters change: "AbC" and "xyZ" are lowered while the capital "Ü" stays.
    CWString mixed(u"AbC-Ü-xyZ");
    mixed.LowerAscii();
    EXPECT_EQ(Utf8(mixed.GetText()), "abc-Ü-xyz");
}

TEST(AndroidHelpers, InsertBeforeFileExtKeepsNinePatchAsOneExtension) {
    // Android recognises a nine-patch image by the ending ".9.png", so a suffix put between ".9"
    // and ".png" would turn it into an ordinary image. The last case has a dot in a folder name,
    // which must not be taken for the start of an extension: the suffix goes to the end of
    // "license", not after "res".
    const struct {
        const WCHAR* path;
        const WCHAR* inserted;
    } cases[] = {
        {u"res\\drawable\\btn.9.png", u"res\\drawable\\btn_prj_set.9.png"},
        {u"res\\values\\colors.xml", u"res\\values\\colors_prj_set.xml"},
        {u"res\\raw\\license", u"res\\raw\\license_prj_set"},
        {u"res.v2\\raw\\license", u"res.v2\\raw\\license_prj_set"},
    };
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Utf8(InsertBeforeFileExt(out, c.path, u"_prj_set")), Utf8(c.inserted));
    }
}

TEST(AndroidHelpers, FindLanguageCodeTakesTwoLettersOnly) {
    // The look-up ignores case: "ZH" finds the row whose code is "zh".
    const LanguageCodeRow* zh = FindLanguageCode(u"ZH");
    ASSERT_NE(zh, nullptr);
    EXPECT_EQ(Utf8(zh->code), "zh");
    EXPECT_EQ(Utf8(zh->name), "中文");
    // "aa" and "zu" are the alphabetically first and last two-letter codes of ISO 639-1, so these
    // two look-ups cover both ends of the range.
    ASSERT_NE(FindLanguageCode(u"aa"), nullptr);
    EXPECT_EQ(Utf8(FindLanguageCode(u"zu")->name), "Zulu");
    // A longer text is not cut down to a known code, so "zho" does not find "zh". The others fail
    // on a digit, a missing letter, no text at all, and a well-formed code that has no row.
    for (const WCHAR* text : {u"zho", u"z1", u"z", u"", u"qq"}) EXPECT_EQ(FindLanguageCode(text), nullptr);
    EXPECT_EQ(FindLanguageCode(nullptr), nullptr);
}

TEST(AndroidHelpers, FindDottedNameStartWalksBackOverTheRun) {
    // The walk goes backwards from the end index over identifier characters and single dots. In
    // the first case index 22 is the "n" of "Main" and the run reaches back to the "c" at 3. In "x
    // 9.Main" the part "9" is no identifier, so the run is just "Main" from 4. "Main.java:12" ends
    // in "12", which stops at the colon and starts with a digit, so there is no name; "call( " is
    // entered on the bracket itself.
    const struct {
        const WCHAR* text;
        int end;    // index of the last character
        int start;  // expected index of the run's first character; -1 for none
    } cases[] = {
        {u"at com.example.app.Main(Main.java:12)", 22, 3},
        {u"com.example", 10, 0},
        {u"x 9.Main", 7, 4},  // an identifier cannot start with a digit
        {u"a..b", 3, 3},      // a doubled dot ends the run
        {u"Main.java:12", 11, -1},
        {u"call( ", 4, -1},
    };
    for (const auto& c : cases) {
        const WCHAR* found = FindDottedNameStart(c.text + c.end, c.text);
        if (c.start < 0)
            EXPECT_EQ(found, nullptr) << Utf8(c.text);
        else
            EXPECT_EQ(found, c.text + c.start - 1) << Utf8(c.text);
    }
}

TEST(AndroidHelpers, SmallTextAndBufferHelpers) {
    const WCHAR text[] = u"@<-=!1!=-> and @<-=!2!=->";
    const WCHAR* end = text + std::char_traits<WCHAR>::length(text);
    // The second mark's "!2!" fills indexes 19 to 21. With the range ending before 20 just its
    // first character lies inside, so the search must give null rather than read on. An empty
    // pattern finds nothing instead of matching at the start.
    EXPECT_EQ(FindPlainTextInRange(text, end, u"!2!"), text + 19);
    EXPECT_EQ(FindPlainTextInRange(text, text + 20, u"!2!"), nullptr);  // would run past the end
    EXPECT_EQ(FindPlainTextInRange(text, end, u""), nullptr);

    CMTextArray texts;
    EXPECT_EQ(Utf8(texts.AddCopyAndGet(u"x")), "x");
    // An empty text is answered with the shared kEmptyText pointer, compared here by address, yet
    // it still takes a place in the array, hence the count of 2.
    EXPECT_EQ(texts.AddCopyAndGet(u""), kEmptyText);
    EXPECT_EQ(texts.GetCount(), 2);

    CMMem mem;
    const std::uint32_t entry = 0xA1B2C3D4;
    // The arguments are data, size of one item and number of repeats. Three copies of 4 bytes give
    // 12, null data appends 2 x 2 zero bytes, and an item size of 0 adds nothing, so the total is
    // 16. Offset 8 is the start of the third copy, and bytes 12 to 15 are the zero fill.
    mem.AppendRepeated(&entry, 4, 3);
    mem.AppendRepeated(nullptr, 2, 2);
    mem.AppendRepeated(&entry, 0, 5);
    ASSERT_EQ(mem.GetSize(), 16);
    EXPECT_EQ(std::memcmp(mem.GetData() + 8, &entry, 4), 0);
    EXPECT_EQ(mem.GetData()[12] | mem.GetData()[15], 0);

    // Both bounds belong to the range, and equal bounds give that one value. The draws are random,
    // so the loop checks the limits and not that each value turns up.
    for (int i = 0; i < 200; ++i) {
        const std::int64_t n = RandomInRange(3, 5);
        EXPECT_TRUE(n >= 3 && n <= 5) << n;
    }
    EXPECT_EQ(RandomInRange(7, 7), 7);
}

TEST(AndroidHelpers, GetAppVersionNumberFromTheTableOrItsParent) {
    CUniqueTextPropertyTable parent, project;
    project.SetParent(&parent);
    // With no setting in either table the version is 1. A value in the parent is used until the
    // project has its own; the project's own text then wins even when it is no number, giving 0
    // instead of the parent's 5 or the default 1.
    EXPECT_EQ(GetAppVersionNumber(&project), 1);
    parent.GetStore()->Set(u"project.app_ver_number", u"5");
    EXPECT_EQ(GetAppVersionNumber(&project), 5);
    project.GetStore()->Set(u"project.app_ver_number", u"not a number");
    EXPECT_EQ(GetAppVersionNumber(&project), 0);
}

TEST(AndroidHelpers, LoadNameTableKeepsOnlyNameRows) {
    ScratchFolder folder;
    {
        // The inner block ends the stream's life, so the rows are flushed and the file is closed
        // before the table reads it.
        std::ofstream out(folder.OsFile("names.txt"), std::ios::binary);
        out << "窗口.标题 = \"com.app.Title\"\n"
               "按钮 = Button\n"
               "空值 = \"\"\n"
               "值坏 = \"9lives\"\n"
               "值点 = \"a.\"\n";
    }
    CUniqueTextPropertyTable table;
    // A row from before the load shows that loading replaces the table's content instead of adding
    // to it.
    table.GetStore()->Set(u"old", u"gone");
    ASSERT_TRUE(LoadNameTable(table, folder.File("names.txt").c_str()));
    EXPECT_EQ(table.GetValue(u"old", nullptr), nullptr);
    EXPECT_EQ(Utf8(table.GetValue(u"窗口.标题", u"?")), "com.app.Title");
    EXPECT_EQ(Utf8(table.GetValue(u"按钮", u"?")), "Button");
    // The fallback "?" tells a stored empty value from a missing row. Empty values are kept, while
    // "9lives" (starts with a digit) and "a." (ends in an empty part) are dropped with their keys.
    EXPECT_EQ(Utf8(table.GetValue(u"空值", u"?")), "");
    for (const WCHAR* dropped : {u"值坏", u"值点"})
        EXPECT_EQ(table.GetValue(dropped, nullptr), nullptr);
    EXPECT_FALSE(LoadNameTable(table, folder.File("missing.txt").c_str()));
}

TEST(AndroidHelpers, BuildFilesAreWrittenOnlyWhenTheirBytesChange) {
    ScratchFolder folder;
    const std::u16string path = folder.File("gen.xml");
    ASSERT_TRUE(WriteTextFileUtf8(u"<a>中</a>", path.c_str()));
    // The bytes match the text exactly, so no byte order mark is written.
    EXPECT_EQ(ReadFile(folder.OsFile("gen.xml")), "<a>中</a>");
    // The file is set back an hour because two quick writes could get the same time stamp. If the
    // second call wrote the unchanged bytes again, the time would jump to the present and the
    // comparison would fail.
    const auto old = std::filesystem::last_write_time(folder.OsFile("gen.xml")) - std::chrono::hours(1);
    std::filesystem::last_write_time(folder.OsFile("gen.xml"), old);
    ASSERT_TRUE(WriteTextFileUtf8(u"<a>中</a>", path.c_str()));
    EXPECT_EQ(std::filesystem::last_write_time(folder.OsFile("gen.xml")), old);
    ASSERT_TRUE(WriteFileIfChanged(path.c_str(), "b", 1, true));
    EXPECT_EQ(ReadFile(folder.OsFile("gen.xml")), "b");
    // An empty path and a negative length are both refused with false.
    EXPECT_FALSE(WriteFileIfChanged(u"", "b", 1, true));
    EXPECT_FALSE(WriteFileIfChanged(path.c_str(), "b", -1, false));

    std::filesystem::create_directories(folder.OsFile("dir/sub"));
    std::ofstream(folder.OsFile("dir/sub/kept.txt")) << "x";
    // The folder holds nothing but "sub", which has one file in it. With true that counts as
    // content; with false it is passed over and the folder is reported empty.
    EXPECT_FALSE(IsFolderEmpty(folder.File("dir").c_str(), true));
    EXPECT_TRUE(IsFolderEmpty(folder.File("dir").c_str(), false));
    std::ofstream(folder.OsFile("dir/a.txt")) << "x";
    // The link points at a folder that must survive. Deleting removes the link itself without
    // going through it, and does not descend into "sub" either, so kept.txt is still there
    // afterwards.
    std::filesystem::create_symlink(folder.OsFile("dir/sub"), folder.OsFile("dir/link"));
    EXPECT_TRUE(DeleteFolderFiles(folder.File("dir").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("dir/a.txt")));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.OsFile("dir/link")));
    EXPECT_TRUE(std::filesystem::exists(folder.OsFile("dir/sub/kept.txt")));
    EXPECT_TRUE(IsFolderEmpty(u"", true));
    EXPECT_FALSE(DeleteFileIfNamed(u""));
}

TEST(AndroidHelpers, FindMarkFromGivesTheRunOfTheFirstMarkedLine) {
    CResultSourceFileDebugInfo file(u"app", u"out\\A.java", CDocNameKey(u"a.tsq"), false);
    // The starting values of -5 prove that both outputs are written even when no mark is found:
    // the first index is then the one asked for and the count is 0.
    std::int64_t first = -5, count = -5;
    EXPECT_EQ(file.FindMarkFrom(3, &first, &count), 0u);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(count, 0);
    // The ids sit at indexes 0 to 6, and 0 stands for a line without a mark. A negative start is
    // treated as 0. From 0 the search skips to the run of 7 at index 2, three lines long; from 3,
    // inside that run, it counts just the remaining two. From 6 or 40 no marked line follows, so
    // the index comes back unchanged with count 0.
    for (std::uint64_t id : {0, 0, 7, 7, 7, 9, 0}) file.AddLine(id, 0);
    const struct {
        std::int64_t from;
        std::uint64_t mark;
        std::int64_t first, count;
    } cases[] = {{-4, 7, 2, 3}, {0, 7, 2, 3}, {3, 7, 3, 2}, {5, 9, 5, 1}, {6, 0, 6, 0}, {40, 0, 40, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(file.FindMarkFrom(c.from, &first, &count), c.mark) << c.from;
        EXPECT_EQ(first, c.first) << c.from;
        EXPECT_EQ(count, c.count) << c.from;
    }
}

TEST(AndroidHelpers, ListGeneratedPackagesPutsLibraryPackagesFirst) {
    auto* info = new CPrgGroupDebugInfoObject;
    info->AddResultSourceFile(u"com.user.b", u"b\\B.java", u"b.tsq", false);
    info->AddResultSourceFile(u"quarr.lib", u"l\\L.java", u"l.tsq", true);
    info->AddResultSourceFile(u"com.user.a", u"a\\A.java", u"a.tsq", false);
    info->AddResultSourceFile(u"com.user.a", u"a\\A2.java", u"a2.tsq", true);  // the first record decides
    info->AddResultSourceFile(u"android.x", u"x\\X.java", u"x.tsq", true);
    CMTextArray names;
    // The list is refilled, so this name must be gone afterwards.
    names.Add(u"stale");
    std::int64_t libraries = -1;
    info->ListGeneratedPackages(&libraries, names);
    // The count marks where the library packages end in the list; both parts are sorted by name.
    // "com.user.a" appears once and stays a user package, though its second record is flagged as
    // library.
    EXPECT_EQ(libraries, 2);
    ASSERT_EQ(names.GetCount(), 4);
    const char* expected[] = {"android.x", "quarr.lib", "com.user.a", "com.user.b"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Utf8(names.GetAt(i)), expected[i]);
    info->Release();
}

TEST(AndroidHelpers, FindElementInDocFileSearchesTheFirstMatchingDocumentOnly) {
    CPrgDocDataGroup group;
    CPrgDocData* docs[2] = {new CPrgDocData(kPrgDocKindText), new CPrgDocData(kPrgDocKindText)};
    CPrgElement* only = docs[1]->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    CPrgElement* first = docs[0]->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    const WCHAR* paths[2] = {u"C:\\prj\\Main.TSQ", u"D:\\other\\main.tsq"};
    for (int i = 0; i < 2; ++i) {
        CPrgDocDataGroupEntry entry;
        entry.data = docs[i];
        entry.path = paths[i];
        group.AddEntry(entry, false);
    }
    // Folder and letter case are ignored, so "x\\main.tsq" fits both entries and the first one
    // added is searched. The file name must match as a whole, which is why "ain.tsq" finds
    // nothing.
    EXPECT_EQ(group.FindElementInDocFile(u"x\\main.tsq", first->GetId()), first);
    EXPECT_EQ(group.FindElementInDocFile(u"main.tsq", 999999), nullptr);
    EXPECT_EQ(group.FindElementInDocFile(u"ain.tsq", first->GetId()), nullptr);
    // The two documents may have given their elements the same id. In that case the look-up would
    // rightly return the first document's element, so the check applies just when the ids differ.
    if (only->GetId() != first->GetId())
        EXPECT_EQ(group.FindElementInDocFile(u"main.tsq", only->GetId()), nullptr);
    // The entries hold pointers to the documents, so the group is emptied before the test releases
    // its own hold on them.
    group.Clear();
    for (CPrgDocData* doc : docs) doc->Release();
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need a window get a
// fixture name of their own.
class AndroidHelpersGui : public GuiTest {};

TEST_F(AndroidHelpersGui, ImageListBoxDeleteAndReplaceKeepTheSelection) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list");
    auto* list = new CImageListBox(frame);
    for (const WCHAR* text : {u"a", u"b", u"c", u"d"}) list->AddItem(text, 1, 10);
    list->SetSelection(2);
    // DeleteItem returns the number of items left, whereas ReplaceItem returns the index of the
    // item.
    EXPECT_EQ(list->DeleteItem(0), 3);
    EXPECT_EQ(list->GetSelection(), 1);  // "c" moved up and stays selected
    EXPECT_EQ(Utf8(list->GetEntries().GetText(1)), "c");
    EXPECT_EQ(list->ReplaceItem(1, u"C", 42), 1);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(list->GetItemValue(1), 42u);
    // ReplaceItem is given a text and a value but no image, and the entry ends up with image 0.
    EXPECT_EQ(list->GetEntries().GetEntry(1)->image, 0);
    EXPECT_EQ(list->ReplaceItem(0, u"B", 7), 0);
    EXPECT_EQ(list->GetSelection(), 1);
    // Deleting the selected item clears the selection instead of moving it to a neighbour.
    EXPECT_EQ(list->DeleteItem(1), 2);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(list->DeleteItem(5), kListBoxError);
    EXPECT_EQ(list->ReplaceItem(5, u"x", 1), kListBoxError);
    // "B" and "d" are left, one block each: the deleted and replaced entries have given theirs
    // back.
    EXPECT_EQ(list->GetEntries().GetBlocksInUse(), 2u);
    // A wxWidgets frame is destroyed later, from the event loop, and takes its child list box with
    // it; pumping events lets that happen inside this test.
    frame->Destroy();
    PumpEvents();
}

TEST_F(AndroidHelpersGui, GrowingMemDCGrowsToTheExactRequest) {
    CGrowingMemDC surface;
    EXPECT_EQ(surface.GetDC(0, 10), nullptr);
    EXPECT_EQ(surface.GetDC(10, -1), nullptr);
    // The steps share one surface, so their order matters. 200 x 50 exceeds the width and gives
    // exactly that size, so the height shrinks to 50. 100 x 100 then exceeds the height and the
    // width goes back to 100. 50 x 20 fits and leaves the surface as it is.
    const struct {
        int width, height, expectedWidth, expectedHeight;
    } steps[] = {{100, 100, 100, 100}, {200, 50, 200, 50}, {100, 100, 100, 100}, {50, 20, 100, 100}};
    for (const auto& step : steps) {
        wxMemoryDC* dc = surface.GetDC(step.width, step.height);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetSize(), wxSize(step.expectedWidth, step.expectedHeight));
        EXPECT_EQ(surface.GetBitmap().GetSize(), wxSize(step.expectedWidth, step.expectedHeight));
    }
}
