// Shared helpers of the stand-in build tools.
#include "platforms/windows/toolchain/tool_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "port/command_line.h"
#include "port/process.h"
#include "port/text_codec.h"

// Turns Windows-style command lines, paths and text files into what programs on this system take,
// and runs those programs. Response files go through the whole chain: the path is converted, the
// bytes are read and decoded to UTF-8, and the text is split by the same rules as a command line.
// RunTool starts a child with both outputs captured, passes complete lines through an optional
// filter such as ToCompilerMessageForm, and keeps unfinished ones until more bytes come. The
// remaining helpers read the tools' settings from the environment.
std::vector<std::string> SplitArguments(std::string_view text) {
    // The splitter reads its first item as a program name, with other quoting rules: a placeholder
    // takes that place.
    const std::u16string line = u"x " + Utf8ToUtf16(text.data(), text.size());
    std::vector<std::string> out;
    const std::vector<std::u16string> items = SplitCommandLine(line.c_str());
    for (std::size_t i = 1; i < items.size(); ++i) out.push_back(Utf16ToUtf8(items[i].data(), items[i].size()));
    return out;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    // When the file cannot be opened, bytes keeps its old content.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string DecodeText(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // An odd byte at the end is dropped: five bytes give (5 - 2) / 2 = 1 unit.
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        // The low byte comes first: 60 4F gives 0x60 | 0x4F << 8 = 0x4F60. The casts to unsigned
        // char matter, as a negative char would set all the upper bits.
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        return Utf16ToUtf8(wide.data(), wide.size());
    }
    // compare shortens its range to the text's length, so texts under three bytes, even an empty
    // one, simply do not match.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    return bytes;
}

// Results are added to what out already holds, and after a failure it keeps the arguments handled
// so far. Only one level is expanded: an "@file" found inside a response file is passed on as it
// is.
bool ExpandResponseFiles(const std::vector<std::string>& arguments, std::vector<std::string>& out,
                         std::string& error) {
    for (const std::string& argument : arguments) {
        // A lone "@" names no file and stays an ordinary argument.
        if (argument.size() < 2 || argument[0] != '@') {
            out.push_back(argument);
            continue;
        }
        std::string bytes;
        if (!ReadWholeFile(ToSystemPath(argument.substr(1)), bytes)) {
            error = "cannot open the response file '" + argument.substr(1) + "'";
            return false;
        }
        std::string text = DecodeText(bytes);
        // A line break separates arguments like a blank, so "/c\r\n/O2" is split as "/c  /O2".
        // This also holds within quotes, where the break becomes blanks.
        for (char& ch : text)
            if (ch == '\r' || ch == '\n') ch = ' ';
        for (std::string& item : SplitArguments(text)) out.push_back(std::move(item));
    }
    return true;
}

std::string ToSystemPath(std::string_view path) {
    std::string out(path);
    // Going byte by byte is right for UTF-8, where no byte of a longer character equals '\'.
    for (char& ch : out)
        if (ch == '\\') ch = '/';
    return out;
}

namespace {

// Passes the complete lines of the pending bytes on; with atEnd the rest too.
void PassLines(std::string& pending, const LineFilter& filter, bool atEnd) {
    std::size_t start = 0;
    for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = pending.substr(start, end - start);
        // The filter sees the line without its '\r', which is put back afterwards. With it, the
        // pattern of ToCompilerMessageForm would not match, because '.' does not take a carriage
        // return.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) line.pop_back();
        std::fputs((filter ? filter(line) : line).c_str(), stdout);
        std::fputs(carriageReturn ? "\r\n" : "\n", stdout);
    }
    // An unfinished line waits for the next call: from "ab\ncd" the "ab" is written and "cd"
    // stays.
    pending.erase(0, start);
    if (atEnd && !pending.empty()) {
        std::fputs((filter ? filter(pending) : pending).c_str(), stdout);
        std::fputs("\n", stdout);
        pending.clear();
    }
    std::fflush(stdout);
}

}  // namespace

int RunTool(const std::vector<std::string>& argv, const LineFilter& filter, const volatile std::sig_atomic_t* stop) {
    std::fflush(stdout);
    ProcessStartInfo info;
    info.argv = argv;
    info.captureOutput = true;
    info.captureError = true;
    CChildProcess child;
    std::string error;
    if (!child.Start(info, &error)) {
        std::printf("'%s' cannot be started: %s\n", argv.empty() ? "" : argv[0].c_str(), error.c_str());
        std::fflush(stdout);
        return 1;
    }
    // Output and error are merged line by line; each keeps its own order.
    std::string output, errors;
    for (;;) {
        const bool ended = child.WaitForEnd(100);
        // Both pipes are emptied in every round; a program blocks once a pipe it writes to is
        // full.
        child.GetOutputPipe()->ReadAvailable(output);
        child.GetErrorPipe()->ReadAvailable(errors);
        PassLines(output, filter, false);
        PassLines(errors, filter, false);
        // Checked after the lines are passed on, so complete output up to the stop is still shown,
        // but an unfinished line is dropped. 130 is the shell's usual code for an end by SIGINT,
        // 128 + 2.
        if (stop && *stop) {
            child.Stop(500);
            return 130;
        }
        if (ended && child.GetOutputPipe()->IsAtEnd() && child.GetErrorPipe()->IsAtEnd()) break;
        // The program is gone; what its own children still write is read until they close the pipes.
        if (ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PassLines(output, filter, true);
    PassLines(errors, filter, true);
    return static_cast<int>(child.GetExitCode());
}

std::string ToCompilerMessageForm(const std::string& line) {
    // "a.cpp:12:5: error: x" gives "a.cpp", "12" and "error: x", and so "a.cpp(12): error: x"; the
    // column is matched but not kept. The file part takes no colon, so a path with a drive letter
    // is left unchanged, as is "a.cpp: In function ...", where no number follows.
    static const std::regex kGccForm(R"(^([^:\s][^:]*):([0-9]+):(?:[0-9]+:)? (.*)$)");
    std::smatch match;
    if (!std::regex_match(line, match, kGccForm)) return line;
    return match.str(1) + "(" + match.str(2) + "): " + match.str(3);
}

std::string CrossPrefix() {
    const char* prefix = std::getenv("QUARR_CROSS_PREFIX");
    // A variable that is set but empty counts as not set.
    return prefix && *prefix ? prefix : "x86_64-w64-mingw32";
}

std::vector<std::string> EnvironmentFolders(const char* name) {
    std::vector<std::string> folders;
    const char* value = std::getenv(name);
    std::string folder;
    // The loop has no end condition because the closing zero must also pass through the body,
    // where it stores the last folder before leaving. "/a;;/b" gives "/a" and "/b". Since ':'
    // separates too, a folder's name cannot contain one.
    for (const char* p = value ? value : "";; ++p) {
        if (*p == ':' || *p == ';' || *p == '\0') {
            if (!folder.empty()) folders.push_back(ToSystemPath(folder));
            folder.clear();
            if (*p == '\0') break;
        } else {
            folder += *p;
        }
    }
    return folders;
}
