// The cache of plug-in documents: one entry per file whatever the spelling, reloads when the file
// changes and no window shows it, the failures of a load, ids, releasing and refreshing the whole cache.
#include "ide/solution/com_doc_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/mem.h"
#include "ide/shell/ide_messages.h"
#include "ide/tests/fake_doc_provider.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Tests the document cache through a fixture whose provider hands out fake documents, with loads
// and living documents counted in static members. Get asks the list for an entry and gives the
// test a reference of its own, which the test has to release; WriteDoc and Touch make and change
// the files behind the paths. SetUp connects the provider before the first lookup, and TearDown
// empties the cache and expects no document left alive. Expected error texts are built with the
// same message formatter and compared with what the list reports.
std::string Utf8(const std::u16string& text) { return ToOsPath(text.c_str()); }

class SolutionTreeDocCacheTest : public ::testing::Test {
protected:
    // The counters are static and would otherwise carry over from the test before.
    void SetUp() override {
        FakeDocument::living = 0;
        FakeDocument::loads = 0;
        list.SetProvider(&provider);
    }
    // The cache gives up its references first, so a document still counted afterwards was kept
    // alive by something else.
    void TearDown() override {
        list.ReleaseAll();
        EXPECT_EQ(FakeDocument::living, 0);
    }
    // A document file holding the bare frame, or other bytes.
    std::u16string WriteDoc(const std::string& name, bool valid = true) {
        fs::create_directories(folder.OsFile(name).parent_path());
        if (valid) {
            // This document exists just to write the frame and is gone at the end of the block, so
            // it does not disturb the count of living documents.
            FakeDocument document(&kProgramRow);
            EXPECT_TRUE(document.SaveToFile(folder.File(name).c_str()));
        } else {
            std::ofstream(folder.OsFile(name), std::ios::binary) << "not a document";
        }
        return folder.File(name);
    }
    // Grows the file by a byte, so that its size changes.
    void Touch(const std::string& name) {
        // Size is the dependable sign of change here: two writes in quick succession can get the
        // same file time. The frame still loads with the extra byte behind it.
        std::ofstream(folder.OsFile(name), std::ios::binary | std::ios::app) << 'x';
    }
    // Each call adds one reference to the entry. A failed lookup is reported without stopping the
    // test, and the result is then null.
    CQuarrComDoc* Get(const std::u16string& path, CWString* error = nullptr) {
        CQuarrComDoc* entry = nullptr;
        EXPECT_TRUE(list.GetOrCreate(path.c_str(), &entry, error)) << Utf8(path);
        return entry;
    }

    // Members are destroyed in reverse order: the list goes while the provider it points to and
    // the scratch files still exist.
    ScratchFolder folder;
    FakeDocProvider provider;
    CComDocList list;
};

std::u16string Upper(std::u16string text) {
    // Shifts ASCII letters alone, as in 'x' (120) to 'X' (88); other characters stay as they are.
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c -= 32;
    return text;
}

}  // namespace

TEST_F(SolutionTreeDocCacheTest, TwoSpellingsOfOnePathGiveOneEntryAndOneLoad) {
    const std::u16string path = WriteDoc("dir/x.q");
    CQuarrComDoc* first = Get(path);
    CQuarrComDoc* second = Get(Upper(path));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(FakeDocument::loads, 1);
    EXPECT_EQ(first->GetRefCount(), 3);  // the cache and two callers
    // The entry keeps the spelling it was first asked with; the upper-case lookup does not replace
    // it.
    EXPECT_EQ(std::u16string(first->GetPath()), path);
    EXPECT_EQ(std::u16string(first->GetDocument()->path.GetText()), path);
    EXPECT_EQ(first->GetDocument()->hostValue, first->GetId());
    EXPECT_EQ(list.FindByName(Upper(path).c_str()), first);
    EXPECT_EQ(list.FindById(first->GetId()), first);
    EXPECT_EQ(list.FindById(first->GetId() + 1), nullptr);
    first->Release();
    second->Release();
}

TEST_F(SolutionTreeDocCacheTest, AChangedFileReloadsUnlessAWindowShowsTheEntry) {
    const std::u16string path = WriteDoc("x.q");
    CQuarrComDoc* entry = Get(path);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsReloaded());
    entry->ClearReloaded();
    CComQDocument* loaded = entry->GetDocument();

    // Get looks at the file again, which is the point of the call; the extra reference is dropped
    // at once.
    Get(path)->Release();  // unchanged: no load
    EXPECT_EQ(FakeDocument::loads, 1);
    EXPECT_FALSE(entry->IsReloaded());

    // While the open count is above zero a changed file is left alone and the loaded document
    // stays the same object.
    entry->SetOpenCount(1);
    Touch("x.q");
    Get(path)->Release();
    EXPECT_EQ(FakeDocument::loads, 1);
    EXPECT_EQ(entry->GetDocument(), loaded);

    entry->SetOpenCount(0);
    bool changed = false;
    // The change passed over while the entry was open is still found now, so skipping a reload
    // must not record the file's new state as seen.
    EXPECT_TRUE(entry->Refresh(&changed, nullptr));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(entry->IsReloaded());
    EXPECT_EQ(FakeDocument::loads, 2);
    EXPECT_EQ(FakeDocument::living, 1);  // the old document is gone
    EXPECT_TRUE(entry->Refresh(&changed, nullptr));
    EXPECT_FALSE(changed);
    entry->Release();
}

TEST_F(SolutionTreeDocCacheTest, AFileGoneDropsTheDocument) {
    const std::u16string path = WriteDoc("x.q");
    CQuarrComDoc* entry = Get(path);
    entry->ClearReloaded();
    fs::remove(folder.OsFile("x.q"));
    CWString error;
    // Starts as true to show that a failed Refresh writes false.
    bool changed = true;
    EXPECT_FALSE(entry->Refresh(&changed, &error));
    EXPECT_FALSE(changed);
    EXPECT_EQ(entry->GetDocument(), nullptr);
    // Losing the document also counts as a reload, so users of the entry learn that what they had
    // is gone.
    EXPECT_TRUE(entry->IsReloaded());
    EXPECT_EQ(FakeDocument::living, 0);
    CWString expected;
    EXPECT_EQ(std::u16string(error.GetText()),
              std::u16string(FormatIdeMessage(expected, kMsgDocFileNotFound, path.c_str())));
    entry->Release();
}

TEST_F(SolutionTreeDocCacheTest, TheExtensionIsTheTextAfterTheLastDotOfTheName) {
    struct Case {
        const char* name;
        const char16_t* extension;
    };
    // ".9.png" is kept whole as an exception to the last-dot rule, in either case and with the
    // spelling unchanged; "x9.png" has no dot before the 9 and gives "png". A dot in a folder name
    // does not count.
    const Case cases[] = {
        {"pic.9.png", u"9.png"}, {"BIG.9.PNG", u"9.PNG"}, {"pic.png", u"png"},
        {"a.b.q", u"q"},         {"dir.d/plain", u""},    {"x9.png", u"png"},
    };
    for (const Case& c : cases) {
        const std::u16string path = WriteDoc(c.name);
        CQuarrComDoc* entry = nullptr;
        // The result is ignored, since the provider may have no manager for the extension; what
        // matters is the extension it was asked for.
        list.GetOrCreate(path.c_str(), &entry, nullptr);
        EXPECT_EQ(provider.askedExtension, std::u16string(c.extension)) << c.name;
        if (entry) entry->Release();
    }
}

TEST_F(SolutionTreeDocCacheTest, AFailedLoadLeavesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        bool write;
        bool valid;
        Creation creation;
        IdeMessageId message;
        bool withPath;  // the message names the path, else the extension
    };
    const Case cases[] = {
        {"missing.q", false, true, Creation::kDocument, kMsgDocFileNotFound, true},
        {"x.txt", true, true, Creation::kDocument, kMsgDocNoManager, false},
        {"x.q", true, true, Creation::kFails, kMsgDocCreateFailed, false},
        {"x.q", true, true, Creation::kNoTypeRow, kMsgDocNoTypeRow, false},
        {"x.q", true, true, Creation::kKindZero, kMsgDocTypeKindZero, false},
        {"bad.q", true, false, Creation::kDocument, kMsgDocLoadFailed, true},
    };
    for (const Case& c : cases) {
        const std::u16string path = c.write ? WriteDoc(c.name, c.valid) : folder.File(c.name);
        provider.creation = c.creation;
        CWString error;
        // A non-null junk pointer shows that a failed call sets the output to null itself.
        CQuarrComDoc* entry = reinterpret_cast<CQuarrComDoc*>(1);
        EXPECT_FALSE(list.GetOrCreate(path.c_str(), &entry, &error)) << c.name;
        EXPECT_EQ(entry, nullptr);
        EXPECT_EQ(list.GetCount(), 0) << c.name;
        EXPECT_EQ(FakeDocument::living, 0) << c.name;
        CWString expected;
        const std::u16string extension = provider.askedExtension;
        FormatIdeMessage(expected, c.message, c.withPath ? path.c_str() : extension.c_str());
        // Tests for a prefix, so the error may go on with further detail after the expected
        // message.
        EXPECT_EQ(std::u16string(error.GetText()).rfind(expected.GetText(), 0), 0u)
            << c.name << ": " << Utf8(error.GetText());
    }
}

// Bytes the caller has read are loaded instead of the file, with the context the file's load gives.
TEST_F(SolutionTreeDocCacheTest, GivenContentsAreLoadedInsteadOfTheFile) {
    CMMem valid, invalid;
    FakeDocument frame(&kProgramRow);
    ASSERT_TRUE(frame.SaveToMemoryWithFlags(valid, 0));
    invalid.Append("not a document", 14);
    const std::u16string written = WriteDoc("sub/on_disk.q");
    const std::u16string unreadable = WriteDoc("sub/bad.q", false);
    const std::u16string missing = folder.File("sub/missing.q");
    CWString error;
    CComQDocument* fromFile = LoadDocumentFile(&provider, written.c_str(), &error);
    ASSERT_NE(fromFile, nullptr) << Utf8(error.GetText());
    fromFile->Release();
    const std::u16string fileContext = FakeDocument::lastContext;
    EXPECT_EQ(fileContext, folder.File("sub") + u"\\");
    // The given bytes decide alone: a path without a file loads from valid bytes, and a good file
    // does not rescue invalid ones.
    const struct {
        const std::u16string& path;
        const CMMem& contents;
        bool loaded;
    } cases[] = {{missing, valid, true}, {written, invalid, false}, {unreadable, valid, true}};
    for (const auto& c : cases) {
        // Cleared so that the context of the round before cannot pass for this one's. It is
        // compared after a failed load too, because the context is handed over before the bytes
        // are rejected.
        FakeDocument::lastContext.clear();
        CComQDocument* document = LoadDocumentFile(&provider, c.path.c_str(), &error, &c.contents);
        EXPECT_EQ(document != nullptr, c.loaded) << Utf8(c.path) << ": " << Utf8(error.GetText());
        EXPECT_EQ(FakeDocument::lastContext, fileContext) << Utf8(c.path);
        if (!document) continue;
        EXPECT_EQ(std::u16string(document->path.GetText()), c.path);
        document->Release();
    }
}

TEST_F(SolutionTreeDocCacheTest, ReleaseAllRestartsIdsAndReleaseIdleKeepsHeldEntries) {
    CQuarrComDoc* a = Get(WriteDoc("a.q"));
    CQuarrComDoc* b = Get(WriteDoc("b.q"));
    CQuarrComDoc* c = Get(WriteDoc("c.q"));
    EXPECT_EQ(a->GetId(), 1);
    EXPECT_EQ(c->GetId(), 3);
    b->AddRef();  // b has two holders besides the cache
    a->Release();
    b->Release();
    c->Release();
    // The cache is now the sole holder of a and c, so they go; b has two other references and
    // stays under id 2.
    list.ReleaseIdle();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.FindByName(folder.File("a.q").c_str()), nullptr);
    EXPECT_EQ(list.FindById(3), nullptr);
    EXPECT_EQ(list.FindById(2), b);
    EXPECT_EQ(b->GetRefCount(), 2);

    // Unlike ReleaseIdle, this drops held entries as well. The test's pointer to b stays valid
    // through its own reference, but the list no longer finds it. Ids start again at 1, so an id
    // kept from before may later name another document.
    list.ReleaseAll();
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(list.FindById(2), nullptr);
    CQuarrComDoc* again = Get(WriteDoc("d.q"));
    EXPECT_EQ(again->GetId(), 1);
    again->Release();
    b->Release();
}

TEST_F(SolutionTreeDocCacheTest, RemoveForgetsTheEntry) {
    CQuarrComDoc* entry = Get(WriteDoc("a.q"));
    // Remove gives up the cache's reference, taking the count from 2 to 1; the entry can be used
    // below just because the test still holds it.
    EXPECT_TRUE(list.Remove(entry));
    EXPECT_FALSE(list.Remove(entry));
    EXPECT_EQ(list.FindById(entry->GetId()), nullptr);
    EXPECT_EQ(list.FindByName(entry->GetPath()), nullptr);
    EXPECT_EQ(entry->GetRefCount(), 1);
    CQuarrComDoc* fresh = Get(WriteDoc("a.q"));
    EXPECT_NE(fresh, entry);
    EXPECT_EQ(FakeDocument::loads, 2);
    fresh->Release();
    entry->Release();
}

TEST_F(SolutionTreeDocCacheTest, RefreshAllReportsChangedFilesAndErrorsByLine) {
    CQuarrComDoc* skipped = Get(WriteDoc("skipped.q"));
    CQuarrComDoc* gone = Get(WriteDoc("gone.q"));
    CQuarrComDoc* one = Get(WriteDoc("one.q"));
    CQuarrComDoc* two = Get(WriteDoc("two.q"));
    CQuarrComDoc* same = Get(WriteDoc("same.q"));
    Touch("skipped.q");
    Touch("one.q");
    Touch("two.q");
    fs::remove(folder.OsFile("gone.q"));
    CWString error;
    CWString changed;
    // The skipped entry has changed too, but must be neither reloaded nor named in the report.
    list.RefreshAll({skipped}, &error, changed);

    CWString line1, line2, missing;
    std::u16string expected = FormatIdeMessage(line1, kMsgDocFileChanged, one->GetPath());
    // Lines are separated by a line break, with none after the last.
    expected += u"\r\n";
    expected += FormatIdeMessage(line2, kMsgDocFileChanged, two->GetPath());
    EXPECT_EQ(std::u16string(changed.GetText()), expected);
    EXPECT_EQ(std::u16string(error.GetText()),
              std::u16string(FormatIdeMessage(missing, kMsgDocFileNotFound, gone->GetPath())));
    // Five first loads plus the reloads of one and two; the file that is gone adds none.
    EXPECT_EQ(FakeDocument::loads, 7);
    for (CQuarrComDoc* entry : {skipped, gone, one, two, same}) entry->Release();
}

TEST_F(SolutionTreeDocCacheTest, ARelativePathIsTakenFromTheCurrentFolder) {
    const std::u16string path = WriteDoc("sub/r.q");
    const fs::path before = fs::current_path();
    fs::current_path(folder.OsFile("sub"));
    CQuarrComDoc* entry = Get(u"r.q");
    // Restored before the assertion, which could leave the test early and keep the process in the
    // scratch folder.
    fs::current_path(before);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::u16string(entry->GetPath()), path);
    entry->Release();
}

TEST_F(SolutionTreeDocCacheTest, FilesOfThePluginsFolderAreSystemDocuments) {
    // Given in upper case with a trailing separator, so the folder check has to ignore case.
    provider.pluginsFolder = Upper(folder.File("plugins")) + u"\\";
    CQuarrComDoc* inside = Get(WriteDoc("plugins/in.q"));
    CQuarrComDoc* outside = Get(WriteDoc("other/out.q"));
    EXPECT_EQ(inside->GetDocument()->isSystem, 1);
    EXPECT_EQ(outside->GetDocument()->isSystem, 0);
    inside->Release();
    outside->Release();
}
