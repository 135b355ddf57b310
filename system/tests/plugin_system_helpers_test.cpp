// The plug-ins' further system helpers.
#include "system/plugin_system_helpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "base/common_base.h"
#include "tests/support/scratch_folder.h"
#include "port/heapkit/heapkit.h"

namespace fs = std::filesystem;

TEST(PluginSystemHelpers, CopyAndListFolderTrees) {
    ScratchFolder folder;
    fs::create_directories(folder.OsFile("src/sub"));
    std::ofstream(folder.OsFile("src/a.txt")) << "a";
    std::ofstream(folder.OsFile("src/sub/b.txt")) << "b";
    CMTextArray failures;
    // A leftover entry shows that the list is cleared even when the copy fails before it reaches
    // any file.
    failures.Add(u"stale");
    EXPECT_FALSE(CopyFolderTree(folder.File("src").c_str(), folder.File("missing").c_str(), 0, &failures));
    EXPECT_EQ(failures.GetCount(), 0);
    // A missing target folder is an error and is not created.
    EXPECT_FALSE(fs::exists(folder.OsFile("missing")));

    fs::create_directory(folder.OsFile("dst"));
    // Exists in both trees, so with kCopyFailIfExists this one file must fail.
    std::ofstream(folder.OsFile("dst/a.txt")) << "old";
    EXPECT_FALSE(
        CopyFolderTree(folder.File("src").c_str(), folder.File("dst").c_str(), kCopyFailIfExists, &failures));
    // One failed file adds two entries, source then target. The count is asserted because the
    // lines below index into the list.
    ASSERT_EQ(failures.GetCount(), 2);
    EXPECT_EQ(std::u16string(failures.GetAt(0)), folder.File("src/a.txt"));
    EXPECT_EQ(std::u16string(failures.GetAt(1)), folder.File("dst/a.txt"));
    // The copy goes on after a failure, so the rest of the tree still arrives.
    EXPECT_TRUE(fs::exists(folder.OsFile("dst/sub/b.txt")));

    CMTextArray files;
    // Counts a.txt and sub/b.txt but not the folder sub itself.
    EXPECT_EQ(ListFolderTreeFiles(folder.File("dst").c_str(), files, nullptr, nullptr), 2);
}

TEST(PluginSystemHelpers, NamesTimesAndTimeStamps) {
    CWString out;
    EXPECT_EQ(std::u16string(MakeImportLibraryName(out, u"C:\\out\\x.dll")), u"C:\\out\\x.lib");
    // A name without an extension gets .lib appended; otherwise the extension is replaced.
    EXPECT_EQ(std::u16string(MakeImportLibraryName(out, u"C:\\out\\x")), u"C:\\out\\x.lib");
    // The extension starts at the first dot of the file name, so b.9.png gives 9.png. The next
    // case shows that a dot in a folder name does not count.
    EXPECT_EQ(std::u16string(GetFileExtText(u"a\\b.9.png")), u"9.png");
    EXPECT_EQ(std::u16string(GetFileExtText(u"a.b\\c")), u"");

    ScratchFolder folder;
    std::ofstream(folder.OsFile("f")) << "x";
    std::int64_t fileTime = 0;
    ASSERT_TRUE(GetFileWriteTime(folder.File("f").c_str(), fileTime));
    EXPECT_GT(SecondsSince2017Base(fileTime), 0u);
    EXPECT_FALSE(GetFileWriteTime(folder.File("none").c_str(), fileTime));

    struct Case {
        // Counted in units of 100 ns, 10000000 to the second. The third case is 61 s plus 9999999
        // units, and the unfinished second is dropped.
        std::int64_t fileTime;
        // Times outside the range give 0 instead of wrapping: one unit before the base does, and
        // so does 0x80000000 s, one more than the largest accepted value.
        std::uint32_t seconds;
    } cases[] = {
        {k2017BaseFileTime - 1, 0},  // clock before the base
        {k2017BaseFileTime, 0},
        {k2017BaseFileTime + 10000000LL * 61 + 9999999, 61},
        {k2017BaseFileTime + 10000000LL * 0x7FFFFFFF, 0x7FFFFFFF},
        {k2017BaseFileTime + 10000000LL * 0x80000000LL, 0},  // beyond a signed 32-bit number
    };
    for (const Case& c : cases) EXPECT_EQ(SecondsSince2017Base(c.fileTime), c.seconds) << c.fileTime;
    EXPECT_GT(GetSecondsSince2017Base(), 200000000u);  // after 2023
}

TEST(PluginSystemHelpers, NarrowConversionsAndGuidText) {
    // The narrow conversions follow the process-wide locale. It has to be UTF-8 for the bytes
    // expected below.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    CMMem narrow;
    std::int64_t length = -1;
    // The expected text is split because a hex escape takes every hex digit that follows, so
    // "\xADa" would be read as one escape. The length is 3 bytes for 中 plus 1, without the
    // terminator.
    EXPECT_STREQ(WideToAnsiText(u"中a", narrow, &length),
                 "\xE4\xB8\xAD"
                 "a");
    EXPECT_EQ(length, 4);
    EXPECT_STREQ(WideToAnsiText(u"", narrow, &length), "");
    EXPECT_EQ(length, 0);
    CWString wide;
    EXPECT_EQ(std::u16string(AnsiToWideText("\xE4\xB8\xAD"
                                            "a",
                                            wide)),
              u"中a");
    EXPECT_EQ(std::u16string(AnsiToWideText(nullptr, wide)), u"");
    // Set back so that later tests in this process don't inherit the UTF-8 locale.
    std::setlocale(LC_CTYPE, "C");

    GUID guid{0x0000031A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    CWString text;
    EXPECT_EQ(std::u16string(GuidToText(guid, text)), u"{0000031A-0000-0000-C000-000000000046}");
    GUID mixed{0xDEADBEEF, 0xab12, 0x0c0d, {1, 2, 0xfe, 4, 5, 6, 7, 8}};
    // Fields are padded with zeros and written in upper case. The first two bytes of the last
    // array form the fourth group, 0102, and the other six the fifth.
    EXPECT_EQ(std::u16string(GuidToText(mixed, text)), u"{DEADBEEF-AB12-0C0D-0102-FE0405060708}");
}

TEST(PluginSystemHelpers, ComAndSelfRegistrationFailWithAReason) {
    CWString error;
    EXPECT_FALSE(RegisterDll(u"\\opt\\x.dll", &error));
    EXPECT_NE(std::u16string(error.GetText()).find(u"x.dll"), std::u16string::npos);
    // Holds values other than zero so that a failed call which cleared or filled it would be
    // noticed.
    GUID classId{1, 2, 3, {4}};
    EXPECT_EQ(CreateComObject(u"Excel.Application", &classId, &error), nullptr);
    EXPECT_NE(std::u16string(error.GetText()).find(u"Excel.Application"), std::u16string::npos);
    EXPECT_EQ(classId.Data1, 1u);  // untouched
}

namespace {

// Reports its destruction through a counter owned by the test, since the object itself can't be
// asked once it is gone.
class Counted : public CCommonRefBase {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

}  // namespace

TEST(PluginSystemHelpers, ReleasingASlotEmptiesIt) {
    int destroyed = 0;
    CCommonRefBase* slot = new Counted(&destroyed);
    CCommonRefBase* other = slot;
    // Now two references are held, one for each pointer. Releasing slot leaves one, and releasing
    // other destroys the object.
    other->AddRef();
    ReleaseRefSlot(&slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(destroyed, 0);  // one reference is left elsewhere
    ReleaseRefSlot(&slot);    // an empty slot is left alone
    EXPECT_EQ(destroyed, 0);
    ReleaseRefSlot(&other);
    EXPECT_EQ(destroyed, 1);

    const WCHAR* pooled = gAddIntoConstTextPool(u"pooled text for the slot test");
    // The same text gives the same pointer and adds a second reference, so each of the two must be
    // released once.
    const WCHAR* second = gAddIntoConstTextPool(u"pooled text for the slot test");
    ASSERT_EQ(pooled, second);
    ReleasePooledText(&pooled);
    EXPECT_EQ(pooled, nullptr);
    // The slot is already null, so this must not use up the reference that second still stands
    // for.
    ReleasePooledText(&pooled);
    EXPECT_TRUE(gRemoveFromConstTextPool(second));  // the pool still held the second reference
}
