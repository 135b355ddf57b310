// Running the stand-in tools in a scratch folder with recording tools in front of PATH: each recording
// tool appends its name and arguments to the record, with a response file's content in "@[...]".
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platforms/windows/toolchain/tool_process.h"

// Gives each test a scratch folder and runs command lines in it, so that a test can check what a
// tool started as well as what it printed. The fixture keeps the working files, the recording
// scripts, the tools' temporary files and the results in separate places under one root. A test
// first adds scripts and files, then calls Run, which puts the scripts ahead of the system's
// programs on PATH, passes the record's path in RECORD and returns exit code, merged output and
// record lines. The root is removed after each test.
inline const std::filesystem::path kToolsFolder = QUARR_WIN_TOOLS_DIR;

// A file that does not exist reads as an empty string. Run relies on this: when no recording tool
// was started there is no record file, and the record comes out empty.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inside single quotes the shell changes nothing, but a single quote cannot stand there itself. It
// is written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

struct ToolRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> record;
};

class ToolFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        // The process id keeps test programs running at the same time apart, the count the tests
        // within one program. A folder left by an earlier process with the same id is cleared
        // first.
        m_root = std::filesystem::temp_directory_path() /
                 ("quarr-tools-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "work");
        std::filesystem::create_directories(m_root / "fake");
        std::filesystem::create_directories(m_root / "tmp");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // A recording tool; one named "fail" also prints "failing" and exits with 3.
    void AddRecordingTool(const std::string& name) {
        const std::filesystem::path path = m_root / "fake" / name;
        // An argument "@file" is recorded with the file's content on one line: carriage returns
        // go, line feeds become blanks and the blanks at the end are cut, so "a.cpp b.cpp\r\n"
        // gives "@[a.cpp b.cpp]". The file must still exist while the script runs.
        std::ofstream(path) << "#!/bin/sh\n"
                               "line=$(basename \"$0\")\n"
                               "for a in \"$@\"; do\n"
                               "  case \"$a\" in\n"
                               "    @*) line=\"$line @[$(tr -d '\\r' < \"${a#@}\" | tr '\\n' ' ' | sed 's/ *$//')]\" ;;\n"
                               "    *) line=\"$line $a\" ;;\n"
                               "  esac\n"
                               "done\n"
                               "printf '%s\\n' \"$line\" >> \"$RECORD\"\n"
                            << (name == "fail" ? "echo failing\nexit 3\n" : "");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    void WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = m_root / "work" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Moves the file's time the seconds into the past.
    void AgeFile(const std::string& name, int seconds) {
        const std::filesystem::path path = m_root / "work" / name;
        // The shift starts from the file's present time, so a second call adds to the first.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(seconds));
    }

    // Runs the command line, split by the Windows rules as nmake splits it, in the work folder with the
    // recording tools first on PATH.
    ToolRun Run(const std::string& commandLine, const std::string& environment = "") {
        std::string arguments;
        // Splitting and then quoting each item lets the arguments pass through the shell
        // unchanged, backslashes and blanks included.
        for (const std::string& argument : SplitArguments(commandLine)) arguments += " " + ShellQuoted(argument);
        const std::filesystem::path out = m_root / "output.txt";
        const std::filesystem::path record = m_root / "record.txt";
        // Scripts append, so without this a second Run in one test would return the first one's
        // lines too.
        std::filesystem::remove(record);
        // The environment text goes in unquoted, so that "A=1 B=2" reaches env as two assignments;
        // a value with blanks needs its own quotes. TMPDIR points at Temp(), which lets a test
        // check that nothing is left there.
        const std::string command = "cd " + ShellQuoted((m_root / "work").string()) + " && env PATH=" +
                                    ShellQuoted((m_root / "fake").string()) + ":\"$PATH\" RECORD=" +
                                    ShellQuoted(record.string()) + " TMPDIR=" + ShellQuoted((m_root / "tmp").string()) +
                                    " " + environment + arguments + " > " + ShellQuoted(out.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        ToolRun run;
        // An end by a signal has no exit code and is reported as -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadText(out);
        std::istringstream lines(ReadText(record));
        for (std::string line; std::getline(lines, line);) run.record.push_back(line);
        return run;
    }
    std::filesystem::path Work() const { return m_root / "work"; }
    std::filesystem::path Temp() const { return m_root / "tmp"; }

    std::filesystem::path m_root;
};
