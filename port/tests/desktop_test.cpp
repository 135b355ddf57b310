// What the desktop gets from us: file-type registration files, links handed to xdg-open, the user's
// special folders.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "port/file_types.h"
#include "port/open_link.h"
#include "port/process.h"
#include "port/special_folders.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    // The old value is copied before setenv, since the pointer from getenv may not survive the
    // change.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    // Objects in one scope are destroyed in reverse order, so setting the same variable twice
    // still ends with the first old value.
    ~ScopedVariable() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Held as a pointer without a copy, so the name must outlive the object; string literals do.
    const char* m_name;
    std::string m_old;
    // Tells a variable that was set to an empty value from one that was not set, which the
    // destructor has to unset again.
    bool m_had = false;
};

}  // namespace

TEST(SpecialFolders, FollowTheXdgVariablesWithTheirDefaults) {
    ScopedVariable home("HOME", "/home/q");
    {
        // The final '/' is dropped, so "/d/" is expected back as "/d". The relative value below is
        // ignored and the default under HOME takes its place.
        ScopedVariable data("XDG_DATA_HOME", "/d/");
        ScopedVariable config("XDG_CONFIG_HOME", "relative/not/used");
        EXPECT_EQ(GetDataHomeFolder(), "/d");
        EXPECT_EQ(GetConfigHomeFolder(), "/home/q/.config");
    }
    // The scope above has put back whatever value the variable had before the test, so it is
    // cleared here to reach the default.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(GetDataHomeFolder(), "/home/q/.local/share");
    EXPECT_EQ(GetCacheHomeFolder(), "/home/q/.cache");
    EXPECT_EQ(GetStateHomeFolder(), "/home/q/.local/state");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(GetRuntimeFolder(), "/run/user/7");
}

TEST(FileTypes, WritesAValidMimePackageAndDesktopEntry) {
    ScratchFolder folder;
    ScopedVariable data("XDG_DATA_HOME", folder.OsFile("data").string());
    std::ofstream(folder.OsFile("sln.svg")) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    FileTypeRegistration r;
    // The path holds a space, '$', '"' and '\', the characters that need quoting or escaping in an
    // Exec line.
    r.program = "/opt/my apps/$(x)/quarr\"dev\\bin";
    r.extension = ".qsln";
    r.identifier = "QuarrDev.Solution";
    r.iconPath = folder.OsFile("sln.svg").string();
    r.description = "Quarr <solution> & 项目";
    std::string error;
    ASSERT_TRUE(RegisterDesktopFileType(r, &error)) << error;
    // The identifier is turned to lower case and put after "application/x-".
    EXPECT_EQ(MimeTypeForIdentifier(r.identifier), "application/x-quarrdev.solution");

    // The entry is named after the last part of the program's path. A backslash is an ordinary
    // character there, so quarr"dev\bin is one name.
    const fs::path entryPath = folder.OsFile("data/applications/quarr\"dev\\bin.desktop");
    std::string desktop = ReadAll(entryPath);
    // Two layers of escaping meet here. Inside the quoted argument '$', '"' and '\' each get a
    // backslash, then the entry's string rules double every backslash. In the file '$' thus
    // becomes \\$, '"' becomes \\" and '\' becomes four backslashes.
    EXPECT_NE(desktop.find("\nExec=\"/opt/my apps/\\\\$(x)/quarr\\\\\"dev\\\\\\\\bin\" %f\n"),
              std::string::npos)
        << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-quarrdev.solution;\n"), std::string::npos);
    std::string xml = ReadAll(folder.OsFile("data/mime/packages/quarrdev.solution.xml"));
    EXPECT_NE(xml.find("<glob pattern=\"*.qsln\"/>"), std::string::npos);
    // Description text has its '<', '>' and '&' replaced by XML entities, while the Chinese
    // characters stay as UTF-8.
    EXPECT_NE(xml.find("Quarr &lt;solution&gt; &amp; 项目"), std::string::npos);
    // The icon is copied under the type's name with '/' turned into '-', in the scalable folder
    // because it is an SVG.
    EXPECT_EQ(
        ReadAll(folder.OsFile("data/icons/hicolor/scalable/mimetypes/application-x-quarrdev.solution.svg")),
        ReadAll(folder.OsFile("sln.svg")));
    // The validator is an optional tool, so the check is left out where it is not installed.
    if (!FindProgram("desktop-file-validate").empty()) {
        // The single quotes keep the shell from interpreting the '"' and '\' in the file name.
        std::string command = "desktop-file-validate '" + entryPath.string() + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    if (!FindProgram("update-mime-database").empty()) {  // the package was accepted into the database
        EXPECT_NE(ReadAll(folder.OsFile("data/mime/globs2")).find("application/x-quarrdev.solution:*.qsln"),
                  std::string::npos);
    }
}

TEST(FileTypes, OneDesktopEntryKeepsEveryTypeAndAgainChangesNothing) {
    ScratchFolder folder;
    ScopedVariable data("XDG_DATA_HOME", folder.OsFile("data").string());
    // All three types name the same program, so they share the one entry quarrdev.desktop.
    const FileTypeRegistration types[] = {
        {"/opt/q/bin/quarrdev", ".qsln", "qslnfile", "", "解决方案"},
        {"/opt/q/bin/quarrdev", ".qprj", "qprjfile", "", "项目"},
        {"/opt/q/bin/quarrdev", ".q", "quarr_阿尔法_doc3", "", "程序"},
    };
    for (const FileTypeRegistration& r : types) ASSERT_TRUE(RegisterDesktopFileType(r));
    const fs::path entry = folder.OsFile("data/applications/quarrdev.desktop");
    const std::string first = ReadAll(entry);
    // The types are listed in sorted order: qprjfile comes first although qslnfile was registered
    // first. Each byte of the UTF-8 text 阿尔法 is written as '-' and two hex digits, so 阿 (E9 98 BF)
    // becomes -e9-98-bf.
    EXPECT_NE(first.find("\nMimeType=application/x-qprjfile;application/x-qslnfile;"
                         "application/x-quarr_-e9-98-bf-e5-b0-94-e6-b3-95_doc3;\n"),
              std::string::npos)
        << first;
    // Registering again rewrites nothing: the files keep their times.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Moved back an hour so that a rewrite would show even where file times are coarse.
    fs::last_write_time(entry, old);
    fs::last_write_time(folder.OsFile("data/mime/packages/qslnfile.xml"), old);
    for (const FileTypeRegistration& r : types) ASSERT_TRUE(RegisterDesktopFileType(r));
    EXPECT_EQ(ReadAll(entry), first);
    EXPECT_EQ(fs::last_write_time(entry), old);
    EXPECT_EQ(fs::last_write_time(folder.OsFile("data/mime/packages/qslnfile.xml")), old);
    // Names apart only in bytes that are not kept stay apart.
    EXPECT_NE(MimeTypeForIdentifier("a-b"), MimeTypeForIdentifier("a_b"));
    // Both are single characters of three bytes; replacing unusual bytes with one fixed character
    // would make them equal.
    EXPECT_NE(MimeTypeForIdentifier("阿"), MimeTypeForIdentifier("贝"));
}

TEST(FileTypes, ABatchRefreshesEachCacheOnceAndKeepsTheGoodTypesBesideARefusedOne) {
    ScratchFolder folder;
    ScopedVariable data("XDG_DATA_HOME", folder.OsFile("data").string());
    const std::string log = folder.OsFile("tools.log").string();
    // Scripts with the names of the two tools append their own name to the log, so the log shows
    // how often and in which order they ran.
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        const std::string standIn = folder.OsFile(std::string("bin/") + tool).string();
        fs::create_directories(folder.OsFile("bin"));
        std::ofstream(standIn) << "#!/bin/sh\necho " << tool << " >> '" << log << "'\n";
        chmod(standIn.c_str(), 0755);
    }
    // The folder of the scripts comes first, so they are found before any installed tools of the
    // same name.
    ScopedVariable path("PATH", folder.OsFile("bin").string() + ":/usr/bin:/bin");
    const std::vector<FileTypeRegistration> types = {
        {"/opt/q/bin/quarrdev", ".qsln", "qslnfile", "", "解决方案"},
        {"/opt/q/bin/quarrdev", ".*", "badfile", "", "坏"},
        {"/opt/q/bin/quarrdev", ".qprj", "qprjfile", "", "项目"},
    };
    std::string error;
    // One refused type makes the whole call return false, yet the other two are registered, as the
    // checks below show.
    EXPECT_FALSE(RegisterDesktopFileTypes(types, &error));
    EXPECT_NE(error.find(".*"), std::string::npos) << error;
    // Two good types but one line for each tool: the caches are refreshed after the batch, not
    // after each type.
    EXPECT_EQ(ReadAll(log), "update-mime-database\nupdate-desktop-database\n");
    EXPECT_NE(ReadAll(folder.OsFile("data/applications/quarrdev.desktop"))
                  .find("\nMimeType=application/x-qprjfile;application/x-qslnfile;\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder.OsFile("data/mime/packages/badfile.xml")));
    // Registered already: no file is written and no tool runs.
    const std::vector<FileTypeRegistration> good = {types[0], types[2]};
    // Success here means that the types are in place, even though nothing had to be done.
    EXPECT_TRUE(RegisterDesktopFileTypes(good));
    EXPECT_EQ(ReadAll(log), "update-mime-database\nupdate-desktop-database\n");
}

TEST(FileTypes, RefusesWhatCannotBeWrittenSafely) {
    ScratchFolder folder;
    ScopedVariable data("XDG_DATA_HOME", folder.OsFile("data").string());
    FileTypeRegistration good{"/bin/q", ".q", "Q.Doc", "", "d"};
    // Each case spoils one field of a registration that is otherwise good, so the refusal can be
    // traced to that field. A newline matters because it would begin a new key or group in the
    // desktop entry.
    struct Case {
        const char* what;
        void (*spoil)(FileTypeRegistration&);
    } cases[] = {
        {"relative program", [](FileTypeRegistration& r) { r.program = "bin/q"; }},
        {"newline in program", [](FileTypeRegistration& r) { r.program = "/bin/q\nExec=evil"; }},
        {"glob in extension", [](FileTypeRegistration& r) { r.extension = ".*"; }},
        {"slash in extension", [](FileTypeRegistration& r) { r.extension = "./x"; }},
        {"no identifier", [](FileTypeRegistration& r) { r.identifier.clear(); }},
        {"newline in description", [](FileTypeRegistration& r) { r.description = "a\n[Desktop Action x]"; }},
    };
    for (const Case& c : cases) {
        FileTypeRegistration r = good;
        c.spoil(r);
        std::string error;
        EXPECT_FALSE(RegisterDesktopFileType(r, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The fields are checked before anything is written, so not even the folder for the entries
    // exists.
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("data/applications")));
}

TEST(OpenWithDesktop, HandsTheTextToXdgOpenAsItsOneArgument) {
    ScratchFolder folder;
    std::string record = folder.OsFile("argv.txt").string();
    std::string standIn = folder.OsFile("xdg-open").string();
    // The script writes each argument between '<' and '>', so two arguments would read "<a><b>".
    // It exits with 4 when the first argument contains "fail".
    std::ofstream(standIn) << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > '" << record
                           << "'\ncase \"$1\" in *fail*) exit 4;; esac\n";
    chmod(standIn.c_str(), 0755);
    ScopedVariable path("PATH", folder.OsFile("").string() + ":/usr/bin:/bin");
    // A shell would split this text at the space, '&' and ';' and run the parts in $( ) and
    // backquotes.
    const std::string link = "https://example.org/a b?x=$(id)&y=`id`;z";
    EXPECT_TRUE(OpenWithDesktop(link));
    // The record is read right after the call, so OpenWithDesktop has to wait for the program to
    // end. The exact match shows one unchanged argument.
    EXPECT_EQ(ReadAll(record), "<" + link + ">");
    // The script's exit code 4 comes back as false.
    EXPECT_FALSE(OpenWithDesktop("https://fail.example"));
    // xdg-open would take a text with leading dashes as an option and not as something to open.
    EXPECT_FALSE(OpenWithDesktop("--help"));
    EXPECT_FALSE(OpenWithDesktop(""));
}
