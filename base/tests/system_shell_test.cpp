// File-name parts, command lines, links handed to the desktop, file-type registration, colours and the
// build console.
#include "base/system_shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "base/build_console.h"
#include "base/file_name_parts.h"
#include "tests/support/scratch_folder.h"

namespace {

// Binary mode keeps "\r\n" as it stands. A file that cannot be opened reads as an empty string, so
// a missing file shows up as a failed comparison.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts a stand-in program first on PATH for one test; it records its arguments, one per line, and
// ends with the exit code.
class StandInOnPath {
public:
    StandInOnPath(const ScratchFolder& folder, const std::string& name, int exitCode = 0)
        : m_record(folder.OsFile(name + ".argv")) {
        std::string program = folder.OsFile(name).string();
        // The script writes to a ".part" file and renames it when done, so a caller polling for
        // the record never sees half of it. The temporary stream closes at the end of this
        // statement, which puts the whole script on disk before anything runs it.
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << m_record.string() << ".part'\nmv '" << m_record.string() << ".part' '"
                               << m_record.string() << "'\nexit " << exitCode << "\n";
        chmod(program.c_str(), 0755);
        m_oldPath = getenv("PATH");
        setenv("PATH", (folder.OsFile("").string() + ":" + m_oldPath).c_str(), 1);
    }
    ~StandInOnPath() { setenv("PATH", m_oldPath.c_str(), 1); }
    // The recorded arguments, once the stand-in has run (it may still be running when the caller
    // does not wait for it).
    std::string Recorded() const {
        // Waits at most 200 times 10 ms, about two seconds. If the program was never started, the
        // result is an empty string rather than a hang.
        for (int i = 0; i < 200 && !std::filesystem::exists(m_record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadText(m_record);
    }
    // Without this, a second run would find the old record at once and Recorded would return stale
    // arguments. Removing a record that does not exist is no error.
    void Forget() const { std::filesystem::remove(m_record); }

private:
    std::filesystem::path m_record;
    std::string m_oldPath;
};

}  // namespace

TEST(FileNameParts, NameTitleAndExtension) {
    CWString out;
    EXPECT_EQ(std::u16string(GetFileNamePart(u"C:\\x\\a.b.c")), u"a.b.c");
    EXPECT_EQ(std::u16string(GetFileNamePart(u"plain")), u"plain");
    // The title ends at the first dot of the name, so "a.b.c" gives "a" and not "a.b".
    EXPECT_EQ(std::u16string(GetFileTitle(u"C:\\x\\a.b.c", out)), u"a");
    const char16_t* noDot = u"C:\\x\\name";
    // Compares addresses: with no dot to cut at, the result points into the caller's path, just
    // after the five characters of "C:\x\".
    EXPECT_EQ(GetFileTitle(noDot, out), noDot + 5);
    struct Case {
        const char16_t* path;
        int extAt;  // -1: none
    } cases[] = {{u"a\\b.9.png", 3}, {u"a\\b.9.PNG", 3}, {u"a\\b.png", 3}, {u"a.b\\c", -1}, {u"x.tar.gz", 5}};
    // ".9.png" counts as one extension in either case, so "a\b.9.png" gives 3, the dot before the
    // 9. Otherwise the last dot counts, as in "x.tar.gz" at 5, and a dot in a folder name is
    // passed over.
    for (const Case& c : cases) {
        const char16_t* ext = FindFileExt(c.path);
        EXPECT_EQ(ext ? ext - c.path : -1, c.extAt) << std::u16string(c.path).size();
    }
    EXPECT_EQ(std::u16string(ReplaceFileExt(out, u"a.txt", u"doc")), u"a.doc");
    // The only dot belongs to the folder, so the extension is appended and nothing is replaced.
    EXPECT_EQ(std::u16string(ReplaceFileExt(out, u"d.x\\a", u"doc")), u"d.x\\a.doc");
    EXPECT_EQ(std::u16string(ReplaceFileExt(out, u"i.9.png", u"bmp")), u"i.bmp");
}

TEST(CommandLines, BuildQuotesAProgramWithBlanksAndSplittingKeepsArgumentsWhole) {
    CWString out;
    EXPECT_EQ(std::u16string(BuildCommandLine(u"C:\\Program Files\\x.exe", u"-v", out)),
              u"\"C:\\Program Files\\x.exe\" -v");
    // Empty arguments must not leave a trailing blank behind the program.
    EXPECT_EQ(std::u16string(BuildCommandLine(u"go", u"", out)), u"go");
    // Only the program word has its backslashes turned into slashes; the argument c\d keeps its
    // own. The quotes group "a b" and are then dropped.
    EXPECT_EQ(CommandLineToSystemArgs(u"\\usr\\bin\\env \"a b\" c\\d"),
              (std::vector<std::string>{"/usr/bin/env", "a b", "c\\d"}));
    EXPECT_FALSE(RunCommandLine(u""));
    EXPECT_FALSE(RunCommandLine(u"no-such-program-quarr"));

    ScratchFolder folder;
    StandInOnPath standIn(folder, "quarr-stand-in");
    // No shell may read the line: $(two) and the backticks have to arrive as plain characters,
    // with the quoted part as a single argument.
    EXPECT_TRUE(RunCommandLine(u"quarr-stand-in \"one $(two)\" `three`"));
    EXPECT_EQ(standIn.Recorded(), "one $(two)\n`three`\n");
}

TEST(ShowFileInExplorer, AsksTheFileManagerThenOpensTheFolder) {
    ScratchFolder folder;
    const char16_t* path = u"\\home\\u\\a; $(x) \"q\" b#1.txt";
    {
        // This gdbus ends with 0, which counts as success, so the xdg-open fallback must stay
        // unused.
        StandInOnPath gdbus(folder, "gdbus");
        StandInOnPath xdgOpen(folder, "xdg-open");
        EXPECT_TRUE(ShowFileInExplorer(path));
        // The path travels as a file URI inside a quoted list: blanks become %20, double quotes
        // %22 and # becomes %23. The last argument is an empty string, hence the extra line end.
        EXPECT_EQ(gdbus.Recorded(),
                  "call\n--session\n--dest\norg.freedesktop.FileManager1\n--object-path\n"
                  "/org/freedesktop/FileManager1\n--method\norg.freedesktop.FileManager1.ShowItems\n"
                  "['file:///home/u/a;%20$(x)%20%22q%22%20b%231.txt']\n\n");
        EXPECT_FALSE(std::filesystem::exists(folder.OsFile("xdg-open.argv")));
    }
    // These overwrite the scripts of the block above. Now gdbus fails with 1, which forces the
    // fallback.
    StandInOnPath gdbus(folder, "gdbus", 1);
    StandInOnPath xdgOpen(folder, "xdg-open");
    EXPECT_TRUE(ShowFileInExplorer(u"\\home\\u v\\$(x) \"q\"\\a.txt"));
    // The fallback gets the containing folder as a plain path, with no file name and no
    // percent-encoding.
    EXPECT_EQ(xdgOpen.Recorded(), "/home/u v/$(x) \"q\"\n");
}

TEST(OpenUrl, HandsOnlyWebLinksAndBrowsePathsToTheDesktop) {
    ScratchFolder folder;
    // A failing gdbus sends browse links on to xdg-open, so one record serves all the accepted
    // links.
    StandInOnPath gdbus(folder, "gdbus", 1);
    StandInOnPath xdgOpen(folder, "xdg-open");
    struct Case {
        const char16_t* link;
        bool opened;
        const char* argument;
    } cases[] = {
        {u"https://example.org/a b?q=$(id)&x=`id`", true, "https://example.org/a b?q=$(id)&x=`id`"},
        {u"HTTP://example.org", true, "HTTP://example.org"},
        {u"browse://\\home\\u\\doc\\y.txt", true, "/home/u/doc"},
        {u"file:///etc/passwd", false, nullptr},
        {u"javascript://x", false, nullptr},
        {u"ftp://example.org", false, nullptr},
        {u"no scheme here", false, nullptr},
        {u"", false, nullptr},
    };
    for (const Case& c : cases) {
        // The record of the previous link has to go first, or Recorded would return it without
        // waiting.
        xdgOpen.Forget();
        // The scheme is matched without regard to case, yet the link is passed on as written. The
        // length in the message tells which case failed.
        EXPECT_EQ(OpenUrl(c.link), c.opened) << std::u16string(c.link).size();
        if (c.argument) {
            EXPECT_EQ(xdgOpen.Recorded(), std::string(c.argument) + "\n");
        }
    }
    EXPECT_FALSE(OpenUrl(nullptr));
}

TEST(RegisterFileType, QuotesTheProgramAndWritesUnderTheDataHome) {
    ScratchFolder folder;
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", folder.OsFile("data").string().c_str(), 1);
    EXPECT_FALSE(RegisterFileType(u"\\opt\\q", u".qdoc", u"", u"", 0, u"d"));            // no identifier
    EXPECT_FALSE(RegisterFileType(u"\\opt\\q", u".qdoc", u"Quarr.Doc", u"", -1, u"d"));  // icon index -1
    // Both refusals must come before anything is written, so not even the data folder may exist.
    EXPECT_FALSE(std::filesystem::exists(folder.OsFile("data")));
    EXPECT_TRUE(RegisterFileType(u"\\opt\\my tools\\quarrdev", u".qdoc", u"Quarr.Doc", u"", 0, u"文档"));
    std::string desktop = ReadText(folder.OsFile("data/applications/quarrdev.desktop"));
    // The quotes enclose the program alone, because its path has a blank; %f stays outside them.
    EXPECT_NE(desktop.find("Exec=\"/opt/my tools/quarrdev\" %f\n"), std::string::npos) << desktop;
    // The identifier Quarr.Doc appears in lower case within the MIME type.
    EXPECT_NE(desktop.find("MimeType=application/x-quarr.doc;\n"), std::string::npos);
    // Without a program the running program registers itself.
    EXPECT_TRUE(RegisterFileType(u"", u".qd2", u"Quarr.Doc2", u"", 0, u"d"));
    // The link names the running test program, and the desktop file is expected to carry its file
    // name.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_NE(ReadText(folder.OsFile("data/applications") / (self.filename().string() + ".desktop"))
                  .find("Exec=\"" + self.string() + "\" %f"),
              std::string::npos);
    // An unset variable and an empty one were both saved as "", and both end up unset.
    if (oldData.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

TEST(ScaleColor, ScalesEachByteAndClamps) {
    // 0x80 times 2 is 256, which is held at 0xFF instead of spilling into the next byte.
    EXPECT_EQ(ScaleColor(0x00808080, 2.0), 0x00FFFFFFu);
    EXPECT_EQ(ScaleColor(0x00102030, 0.5), 0x00081018u);
    EXPECT_EQ(ScaleColor(0x00010101, 0.5), 0x00010101u);  // 0.5 + 0.5 rounds up
    // Negative products are held at 0.
    EXPECT_EQ(ScaleColor(0x00FFFFFF, -1.0), 0u);
}

TEST(BuildConsole, WritesUtf8LinesWithoutColourWhenRedirected) {
    ScratchFolder folder;
    // Starts at a value other than 0 so that the check below proves the call wrote to it.
    int allocated = 7;
    EXPECT_TRUE(AttachBuildConsole(&allocated));
    EXPECT_EQ(allocated, 0);
    std::string path = folder.OsFile("err.txt").string();
    std::fflush(stderr);
    // freopen closes what stderr had open, so a duplicate is kept to restore it afterwards.
    int saved = dup(STDERR_FILENO);
    ASSERT_NE(std::freopen(path.c_str(), "w", stderr), nullptr);
    // The result counts UTF-8 bytes with the line end: four Chinese characters take 12, " 42: "
    // takes 5 and "\r\n" takes 2, together 19.
    EXPECT_EQ(WriteConsoleLine(true, u"错误 %d: %s", 42, u"缺少"), 19);
    EXPECT_EQ(WriteConsoleText(true, u""), 0);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(ReadText(path), "错误 42: 缺少\r\n");
}

TEST(BuildConsole, TheErrorBannerComesOnceBeforeTheFirstErrorText) {
    ScratchFolder folder;
    std::string path = folder.OsFile("err.txt").string();
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    ASSERT_NE(std::freopen(path.c_str(), "w", stderr), nullptr);
    SetConsoleErrorBanner(u"横幅\n");
    // Empty text must not bring out the banner, or it would appear with no error below it.
    WriteConsoleText(true, u"");
    std::fflush(stderr);
    // Read here, while the file holds only what the empty write produced, but compared after
    // stderr is restored.
    const std::string beforeAnyError = ReadText(path);
    WriteConsoleText(true, u"一\n");
    WriteConsoleText(true, u"二\n");
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_EQ(beforeAnyError, "");
    EXPECT_EQ(ReadText(path), "横幅\n一\n二\n");
}

TEST(CWStringBlankLines, DropsLinesWithoutInk) {
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"a\n\n  \t\r\nb\r\n", u"a\nb\r\n"},
        {u" \n\t\n\r", u""},
        {u"x\n \ny", u"x\ny"},
        {u"", u""},
    };
    // A line of blanks, tabs or carriage returns goes together with its line end, while kept lines
    // retain theirs, so "b\r\n" is unchanged. The second case ends in a lone "\r" with no newline,
    // which is dropped too.
    for (const Case& c : cases) {
        CWString text(c.text);
        text.RemoveBlankLines();
        EXPECT_EQ(std::u16string(text.GetText()), c.expected);
    }
}
