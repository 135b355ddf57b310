// The save dialog's default extension: added only to a name without one, and a file it makes the path
// name is not overwritten unasked.
#include "ui/file_dialogs.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <string>

#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"
#include "ui/message_box.h"

namespace {

struct AddExtensionCase {
    const char* typed;       // the name the dialog gave back
    const char* expected;    // the path after the extension step ("" when declined)
    bool existingTxt;        // "x.txt" exists in the folder
    int answer;              // the question's answer, when asked
    bool asked;
};

TEST(FileDialogs, TheDefaultExtensionIsAskedAboutWhenItNamesAnExistingFile) {
    const AddExtensionCase cases[] = {
        {"x", "x.txt", false, wxID_NO, false},      // new file: nothing to ask
        {"x", "x.txt", true, wxID_YES, true},       // existing after the extension: asked, accepted
        {"x", "", true, wxID_NO, true},             // declined: nothing chosen
        {"x.txt", "x.txt", true, wxID_NO, false},   // the dialog asked about this name itself
        {"x.log", "x.log", true, wxID_NO, false},   // a name with its own extension keeps it
    };
    for (const AddExtensionCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.existingTxt ? " with x.txt" : ""));
        ScratchFolder folder;
        if (c.existingTxt) WriteOsFile(folder.OsFile("x.txt"), "keep");
        std::u16string questionText;
        int questions = 0;
        SetMessageBoxAnswerer([&](const WCHAR*, const WCHAR* text, long) {
            ++questions;
            questionText = text;
            return c.answer;
        });
        CWString path(folder.File(c.typed).c_str());
        const bool chosen = AddDefaultExtension(nullptr, u".txt", path);
        SetMessageBoxAnswerer(nullptr);

        EXPECT_EQ(questions, c.asked ? 1 : 0);
        if (c.asked) EXPECT_NE(questionText.find(folder.File("x.txt")), std::u16string::npos);
        const std::u16string expected = *c.expected ? folder.File(c.expected) : u"";
        EXPECT_EQ(chosen, !expected.empty());
        if (chosen) EXPECT_EQ(std::u16string(path.GetText()), expected);
        if (c.existingTxt) EXPECT_EQ(ReadOsFile(folder.OsFile("x.txt")), "keep");
    }
}

TEST(FileDialogs, NoDefaultExtensionLeavesThePathAlone) {
    ScratchFolder folder;
    CWString path(folder.File("x").c_str());
    EXPECT_TRUE(AddDefaultExtension(nullptr, u"", path));
    EXPECT_EQ(std::u16string(path.GetText()), folder.File("x"));
}

}  // namespace
