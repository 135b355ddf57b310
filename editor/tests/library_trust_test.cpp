// Which libraries a document may make the editor load: the plug-in folders are trusted, anything else
// is asked about once per run with No as the answer unless the user agrees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/defs.h>

#include "editor/library_trust.h"
#include "tests/support/scratch_folder.h"
#include "ui/message_box.h"

namespace {

// The fixture builds a scratch tree with two plug-in folders and two folders outside them, and
// swaps the message box for a lambda that records each question and returns the answer the test
// has set. Tests call Allowed() on a file of that tree, then compare the result with the number of
// recorded questions. Remembered answers live outside the fixture, so they are dropped before and
// after each test; otherwise one test's yes or no would decide the next one's result.
class LibraryTrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetLibraryTrustAnswers();
        for (const char* name : {"inst/plugins/lib/classlib/a.so", "user/plugins/b.so", "elsewhere/c.so",
                                 "inst/pluginsX/d.so"}) {
            std::filesystem::create_directories(scratch.OsFile(name).parent_path());
            std::ofstream(scratch.OsFile(name)) << "x";
        }
        // One folder ends in a backslash and the other has no separator at its end, so files must
        // be matched below both spellings.
        folders.installPlugins.Assign(scratch.File("inst/plugins\\").c_str());
        folders.userPlugins.Assign(scratch.File("user/plugins").c_str());
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long style) {
            questions.emplace_back(text);
            lastStyle = style;
            return answer;
        });
    }
    void TearDown() override {
        // The answerer captures this fixture, so it has to go before the fixture is destroyed.
        SetMessageBoxAnswerer(nullptr);
        ForgetLibraryTrustAnswers();
    }
    bool Allowed(const std::string& name) {
        return IsLibraryLoadAllowed(scratch.File(name).c_str(), folders, nullptr);
    }

    ScratchFolder scratch;
    LibraryTrustFolders folders;
    std::vector<std::u16string> questions;
    long lastStyle = 0;
    // Zero is neither wxID_YES nor wxID_NO; a test that expects a question sets one of them first.
    int answer = 0;
};

TEST_F(LibraryTrustTest, PluginFoldersAndClassLibrariesBelowThemLoadWithoutAQuestion) {
    EXPECT_TRUE(Allowed("inst/plugins/lib/classlib/a.so"));
    EXPECT_TRUE(Allowed("user/plugins/b.so"));
    EXPECT_TRUE(questions.empty());
}

TEST_F(LibraryTrustTest, ElsewhereTheUserIsAskedOncePerLibraryWithNoAsDefault) {
    answer = wxID_NO;
    EXPECT_FALSE(Allowed("elsewhere/c.so"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(ToOsPathText(scratch.File("elsewhere/c.so").c_str())), std::u16string::npos);
    EXPECT_TRUE(lastStyle & wxNO_DEFAULT);
    answer = wxID_YES;
    EXPECT_FALSE(Allowed("elsewhere/c.so"));  // the refusal stands for the rest of the run
    EXPECT_EQ(questions.size(), 1u);
    // A folder whose name only starts like a plug-in folder is elsewhere.
    EXPECT_TRUE(Allowed("inst/pluginsX/d.so"));
    // The remembered yes answers this second call, so the count below stays at two.
    EXPECT_TRUE(Allowed("inst/pluginsX/d.so"));
    EXPECT_EQ(questions.size(), 2u);
    ForgetLibraryTrustAnswers();
    // With the refusal forgotten the library is asked about again, and the answer is now yes.
    EXPECT_TRUE(Allowed("elsewhere/c.so"));
    EXPECT_EQ(questions.size(), 3u);
}

TEST_F(LibraryTrustTest, ALinkInAPluginFolderToALibraryElsewhereIsNotTrusted) {
    // The link's own path lies in a trusted folder, so only following it to its target can reveal
    // that the library is elsewhere.
    std::filesystem::create_symlink(scratch.OsFile("elsewhere/c.so"), scratch.OsFile("user/plugins/link.so"));
    answer = wxID_NO;
    EXPECT_FALSE(Allowed("user/plugins/link.so"));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(IsLibraryLoadAllowed(u"", folders, nullptr));
}

}  // namespace
