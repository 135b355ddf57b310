// The file types the host registers: the IDE's own four and the document types of the bound plug-ins,
// numbered in their list whether registered or not, with the module's images as icons; the desktop
// tools accept the files, and registering again changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "ide/tests/host_tree.h"
#include "port/process.h"
#include "tests/support/env_var.h"

using namespace host_tree;

namespace {

// The library name "阿尔法" as the mime type writes it.
constexpr char kAlpha[] = "quarr_-e9-98-bf-e5-b0-94-e6-b3-95_doc";

// Each test runs a loaded host over a scratch tree and reads back what registration wrote below
// the scratch data folder. Registration finds its images among the icon files that SetUp adds, and
// the wait must follow it before any file is read.
class FileTypesTest : public HostTreeTest {
protected:
    void SetUp() override {
        HostTreeTest::SetUp();
        Load(false);
        fs::create_directories(folder.OsFile("root/data/icons"));
        fs::create_directories(folder.OsFile("root/plugins/a/icons"));
        std::ofstream(folder.OsFile("root/data/icons/128.svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        // These bytes are a marker and not a real picture, so the first test can look for them
        // unchanged in the icon folder.
        std::ofstream(folder.OsFile("root/plugins/a/icons/101.png")) << "\x89PNG alpha";
    }

    // Maps each regular file's path, relative to the root, to its content. Comparing two such maps
    // shows added, missing and changed files alike, and a key can be joined to the root again to
    // reach its file.
    std::map<std::string, std::string> FilesUnder(const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), root).string()] = ReadOsFile(entry.path());
        return files;
    }

    // Set while the fixture is constructed, so it is in force before SetUp loads the host and
    // before anything is registered.
    ScopedEnvVar data{"XDG_DATA_HOME", folder.OsFile("data").string()};
};

}  // namespace

// The plug-in's types appear with the numbers 1 and 3 and without a 2: a list entry that isn't
// registered still uses up its number, so the later type's name doesn't shift.
TEST_F(FileTypesTest, OwnAndPluginTypesKeepTheirNumbersAndIcons) {
    host.RegisterFileTypes();
    host.WaitForFileTypes();
    std::set<std::string> packages;
    for (const auto& entry : fs::directory_iterator(folder.OsFile("data/mime/packages")))
        packages.insert(entry.path().filename().string());
    // Comparing whole sets also fails on a package too many, such as one numbered 2.
    EXPECT_EQ(packages,
              (std::set<std::string>{"qslnfile.xml", "qprjfile.xml", "qcipfile.xml", "qcipparamfile.xml",
                                     std::string(kAlpha) + "1.xml", std::string(kAlpha) + "3.xml"}));
    EXPECT_NE(ReadOsFile(folder.OsFile("data/mime/packages/qslnfile.xml")).find("<glob pattern=\"*.qsln\"/>"),
              std::string::npos);
    EXPECT_NE(ReadOsFile(folder.OsFile(std::string("data/mime/packages/") + kAlpha + "3.xml"))
                  .find("<comment>阿尔法模板</comment>"),
              std::string::npos);

    const fs::path icons = folder.OsFile("data/icons/hicolor");
    EXPECT_TRUE(fs::exists(icons / "scalable/mimetypes/application-x-qslnfile.svg"));
    EXPECT_EQ(ReadOsFile(icons / ("48x48/mimetypes/application-x-" + std::string(kAlpha) + "1.png")),
              "\x89PNG alpha");
    EXPECT_FALSE(fs::exists(icons / "scalable/mimetypes/application-x-qprjfile.svg"));  // no image of id 321

    const std::string program = ToOsPath(host.Folders().programFile.GetText());
    // The entry is named after the program's full file name, with any extension kept.
    const fs::path entry =
        folder.OsFile("data/applications") / (fs::path(program).filename().string() + ".desktop");
    const std::string desktop = ReadOsFile(entry);
    // The line breaks on both sides pin the whole line. The quotes keep a path with spaces as one
    // argument, and %f stands for a single file.
    EXPECT_NE(desktop.find("\nExec=\"" + program + "\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(
        desktop.find("\nMimeType=application/x-qcipfile;application/x-qcipparamfile;application/x-qprjfile;"
                     "application/x-qslnfile;application/x-" +
                     std::string(kAlpha) + "1;application/x-" + kAlpha + "3;\n"),
        std::string::npos)
        << desktop;
    // The desktop tools are optional: where one isn't installed, its check is left out and the
    // test can still pass.
    if (!FindProgram("desktop-file-validate").empty()) {
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
    }
    if (!FindProgram("update-mime-database").empty()) {
        // update-mime-database writes globs2 from the packages, so the type is found there only
        // once the database has been built over the new files.
        EXPECT_NE(ReadOsFile(folder.OsFile("data/mime/globs2")).find("application/x-qslnfile:*.qsln"),
                  std::string::npos);
    }
    if (!FindProgram("xdg-mime").empty()) {
        std::ofstream(folder.OsFile("s.qsln")) << "doc_format_version = 1\n";
        // std::system gives back only an exit status, so the answer goes through a file.
        const std::string query = "xdg-mime query filetype '" + folder.OsFile("s.qsln").string() + "' > '" +
                                  folder.OsFile("type.txt").string() + "'";
        EXPECT_EQ(std::system(query.c_str()), 0);
        EXPECT_EQ(ReadOsFile(folder.OsFile("type.txt")), "application/x-qslnfile\n");
    }
}

TEST_F(FileTypesTest, RegisteringAgainGivesTheSameFilesAndTouchesNone) {
    host.RegisterFileTypes();
    host.WaitForFileTypes();
    const auto first = FilesUnder(folder.OsFile("data"));
    // Dating every file back an hour makes a rewrite visible even when it gives the same bytes, or
    // comes too soon after the first to get a different time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& [name, content] : first) fs::last_write_time(folder.OsFile("data") / name, old);
    host.RegisterFileTypes();
    host.WaitForFileTypes();
    EXPECT_EQ(FilesUnder(folder.OsFile("data")), first);
    for (const auto& [name, content] : first)
        EXPECT_EQ(fs::last_write_time(folder.OsFile("data") / name), old) << name;
}
