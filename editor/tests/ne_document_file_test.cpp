// Program documents opened from and saved to files through the document manager: a save goes through the
// safe save, and a save that fails leaves the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/safe_file_save.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/editor_options_fixture.h"
#include "plugin_api/q_document_file.h"
#include "port/os_path.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace {

// Sample program that both tests load. It needs at least two top-level elements, because the
// failed-save test renames the one at index 1.
constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.文件\n"
    u"\n"
    u"类 甲 <公开> {\n"
    u"    变量 数 为 整数 <公开>\n"
    u"}\n";

class EditorDocumentsFileTest : public EditorOptionsLookTest {
protected:
    // Releasing here, not at the end of each test, frees the document even when an ASSERT leaves
    // the test early. It also happens before the plug-in member that created the document is
    // destroyed.
    void TearDown() override {
        if (document) document->Release();
        EditorOptionsLookTest::TearDown();
    }
    // Returns a document the caller must release. EXPECT is used because gtest's ASSERT macros
    // can't return from a function that has a result.
    CComNEDocument* Make(const WCHAR* extension) {
        CComQDocument* made = nullptr;
        EXPECT_EQ(plugin.GetDocManager().CreateDocument(extension, &made), 0);
        auto* ne = static_cast<CComNEDocument*>(made);
        CWString report;
        // Whatever a new document starts with is dropped, so the sample is its only content.
        ne->GetData().Clear();
        EXPECT_TRUE(ne->GetData().LoadFromSourceText(kProgram, &report));
        return ne;
    }
    BackupSaveResult Save(CComQDocument& what, const std::u16string& path, const WCHAR* extension,
                          CWString& error) {
        std::vector<CBackupSaveNotice> notices;
        return SaveQDocumentFile(what, path.c_str(), extension, CBackupSaveOptions{}, notices, error);
    }
    // Source text serves as the common form for comparing documents, whichever file form they were
    // read from.
    static std::u16string SourceText(CComQDocument& what) {
        CWString text;
        static_cast<CComNEDocument&>(what).GetData().WriteSourceText(text);
        return text.GetText();
    }

    CNEComLibPlugin plugin;
    CComQDocument* document = nullptr;
    ScratchFolder folder;
};

TEST_F(EditorDocumentsFileTest, SavedFilesOpenAgainInEveryForm) {
    document = Make(u"q");
    for (const WCHAR* extension : {u"q", u"tsq"}) {
        const std::u16string path = folder.File(std::string("a.") + (extension[0] == u'q' ? "q" : "tsq"));
        CWString error;
        ASSERT_EQ(Save(*document, path, extension, error), BackupSaveResult::kSaved);
        CComQDocument* opened = OpenQDocumentFile(plugin.GetDocManager(), extension, path.c_str(), error);
        ASSERT_NE(opened, nullptr);
        // Compares contents through the text form, so the two extensions may store different
        // bytes.
        EXPECT_EQ(SourceText(*opened), SourceText(*document));
        opened->Release();
    }
    CWString error;
    EXPECT_EQ(OpenQDocumentFile(plugin.GetDocManager(), u"q", folder.File("missing.q").c_str(), error),
              nullptr);
    // a.q exists from the loop above, so it is the unknown extension that yields null here, not a
    // missing file.
    EXPECT_EQ(OpenQDocumentFile(plugin.GetDocManager(), u"txt", folder.File("a.q").c_str(), error), nullptr);
}

TEST_F(EditorDocumentsFileTest, AFailedSaveLeavesTheOldFileWhole) {
    document = Make(u"q");
    const std::u16string path = folder.File("b.q");
    CWString error;
    ASSERT_EQ(Save(*document, path, u"q", error), BackupSaveResult::kSaved);
    const std::string before = ReadOsFile(folder.OsFile("b.q"));
    // Guards the later comparisons: two empty reads would also be equal.
    ASSERT_FALSE(before.empty());

    // The temporary file cannot be made: a folder holds its name.
    const std::string temporary = ToOsPath(SafeSaveTemporaryPath(path.c_str()).GetText());
    std::filesystem::create_directories(temporary);
    // The rename makes the document differ from the file, so a write that slipped through would
    // show in the bytes.
    static_cast<CComNEDocument*>(document)->GetData().GetTopGroup().GetAt(1)->SetName(u"乙");
    EXPECT_EQ(Save(*document, path, u"q", error), BackupSaveResult::kWriteFailed);
    EXPECT_EQ(ReadOsFile(folder.OsFile("b.q")), before);
    // The blocking folder has to go, or it could also fail the saves below.
    std::filesystem::remove_all(temporary);

    // The document refuses the conversion before anything is written.
    CComQDocument* component = nullptr;
    ASSERT_EQ(plugin.GetDocManager().CreateDocument(u"tcq", &component), 0);
    EXPECT_EQ(Save(*component, path, u"q", error), BackupSaveResult::kWriteFailed);
    // Both failures return kWriteFailed; only the message shows that the conversion was refused.
    EXPECT_EQ(std::u16string(error.GetText()), u"不被支持的文档类型转换");
    component->Release();
    EXPECT_EQ(ReadOsFile(folder.OsFile("b.q")), before);

    EXPECT_EQ(Save(*document, path, u"q", error), BackupSaveResult::kSaved);
    // The same document and path now save, and the changed bytes prove that the rename reached the
    // file.
    EXPECT_NE(ReadOsFile(folder.OsFile("b.q")), before);
}

}  // namespace
