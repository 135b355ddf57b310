// What the stand-in build tools share: Windows-style argument texts and response files, the system form
// of the makefile's backslash paths, and child programs run with their output passed on line by line.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The arguments of a text by the Windows quoting rules (every item, the first included, is an argument).
std::vector<std::string> SplitArguments(std::string_view text);

// The arguments with every "@file" replaced by the arguments the file holds (UTF-16 with its mark, or
// UTF-8). False with the reason when a response file cannot be read.
bool ExpandResponseFiles(const std::vector<std::string>& arguments, std::vector<std::string>& out,
                         std::string& error);

// The system form of a makefile path: every '\' becomes '/'.
std::string ToSystemPath(std::string_view path);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// A file's bytes as UTF-8: UTF-16LE after its mark converted, a UTF-8 mark dropped, anything else as it is.
std::string DecodeText(const std::string& bytes);

// Runs the program (a bare name is looked up on PATH) with its standard output and error passed to our
// standard output, each complete line through the filter. Returns the program's exit code; 1 with a
// message when it cannot be started. A stop flag that turns non-zero stops the program (its whole
// process group) and gives 130.
using LineFilter = std::function<std::string(const std::string& line)>;
int RunTool(const std::vector<std::string>& argv, const LineFilter& filter = nullptr,
            const volatile std::sig_atomic_t* stop = nullptr);

// The gcc message form "file:line:col: text" or "file:line: text" rewritten as "file(line): text", the
// form the build's message mapping reads; other lines unchanged.
std::string ToCompilerMessageForm(const std::string& line);

// The cross compiler prefix the environment script sets, x86_64-w64-mingw32 without it.
std::string CrossPrefix();

// The folders of a search-path variable of the environment (separated by ':' or ';'), empty ones skipped.
std::vector<std::string> EnvironmentFolders(const char* name);
