// What the desktop gets from us: file-type registration files, links handed to xdg-open, the user's
// special folders.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/scratch_folder.h"
#include "port/file_types.h"
#include "port/open_link.h"
#include "port/process.h"
#include "port/special_folders.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

}  // namespace

TEST(SpecialFolders, FollowTheXdgVariablesWithTheirDefaults) {
    ScopedVariable home("HOME", "/home/q");
    {
        ScopedVariable data("XDG_DATA_HOME", "/d/");
        ScopedVariable config("XDG_CONFIG_HOME", "relative/not/used");
        EXPECT_EQ(GetDataHomeFolder(), "/d");
        EXPECT_EQ(GetConfigHomeFolder(), "/home/q/.config");
    }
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
    FileTypeRegistration r;
    r.program = "/opt/my apps/$(x)/quarr\"dev\\bin";
    r.extension = ".qsln";
    r.identifier = "QuarrDev.Solution";
    r.iconPath = "/opt/icons/sln.png";
    r.description = "Quarr <solution> & 项目";
    std::string error;
    ASSERT_TRUE(RegisterDesktopFileType(r, &error)) << error;
    EXPECT_EQ(MimeTypeForIdentifier(r.identifier), "application/x-quarrdev.solution");

    std::string desktop = ReadAll(folder.OsFile("data/applications/quarrdev.solution.desktop"));
    EXPECT_NE(desktop.find("Exec=\"/opt/my apps/\\\\$(x)/quarr\\\\\"dev\\\\\\\\bin\" %f\n"),
              std::string::npos)
        << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-quarrdev.solution;\n"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=/opt/icons/sln.png\n"), std::string::npos);
    std::string xml = ReadAll(folder.OsFile("data/mime/packages/quarrdev.solution.xml"));
    EXPECT_NE(xml.find("<glob pattern=\"*.qsln\"/>"), std::string::npos);
    EXPECT_NE(xml.find("Quarr &lt;solution&gt; &amp; 项目"), std::string::npos);
    if (!FindProgram("desktop-file-validate").empty()) {
        std::string command = "desktop-file-validate '" +
                              folder.OsFile("data/applications/quarrdev.solution.desktop").string() + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    if (!FindProgram("update-mime-database").empty()) {  // the package was accepted into the database
        EXPECT_NE(ReadAll(folder.OsFile("data/mime/globs2")).find("application/x-quarrdev.solution:*.qsln"),
                  std::string::npos);
    }
}

TEST(FileTypes, RefusesWhatCannotBeWrittenSafely) {
    ScratchFolder folder;
    ScopedVariable data("XDG_DATA_HOME", folder.OsFile("data").string());
    FileTypeRegistration good{"/bin/q", ".q", "Q.Doc", "", "d"};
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
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("data/applications")));
}

TEST(OpenWithDesktop, HandsTheTextToXdgOpenAsItsOneArgument) {
    ScratchFolder folder;
    std::string record = folder.OsFile("argv.txt").string();
    std::string standIn = folder.OsFile("xdg-open").string();
    std::ofstream(standIn) << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > '" << record
                           << "'\ncase \"$1\" in *fail*) exit 4;; esac\n";
    chmod(standIn.c_str(), 0755);
    ScopedVariable path("PATH", folder.OsFile("").string() + ":/usr/bin:/bin");
    const std::string link = "https://example.org/a b?x=$(id)&y=`id`;z";
    EXPECT_TRUE(OpenWithDesktop(link));
    EXPECT_EQ(ReadAll(record), "<" + link + ">");
    EXPECT_FALSE(OpenWithDesktop("https://fail.example"));
    EXPECT_FALSE(OpenWithDesktop("--help"));
    EXPECT_FALSE(OpenWithDesktop(""));
}
