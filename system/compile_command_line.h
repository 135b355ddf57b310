// The compile-time command lines of the platform plug-ins, run one way by all of them: "%NAME%"
// references expanded from the build's variable table, a line starting with "@" given to /bin/sh, any
// other line split into arguments so that no value reaches a shell, and the child run in a folder with
// the table as its environment while the build's stop flag is watched.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "system/child_process.h"

class EnvTable;

// The text with every "%NAME%" (NAME an ASCII identifier, compared with case) replaced by the
// variable's value (nothing when the variable is absent or empty); with shellQuote the value goes in
// single-quoted for /bin/sh. A "%" that does not open such a reference stays.
std::u16string ExpandCommandReferences(const WCHAR* text, const EnvTable& variables, bool shellQuote);
// The arguments a compile-time command line runs as: a line starting with "@" runs /bin/sh -c with
// the rest expanded (values shell-quoted) as one argument; any other line is split by the Windows
// quoting rules first and expanded per argument, so a value never splits or reaches a shell. shown
// receives the command line as reported.
std::vector<std::u16string> BuildCompileCommandArgs(const WCHAR* commandLine, const EnvTable& variables,
                                                    std::u16string& shown);

// How often a running command line looks at the stop flag.
inline constexpr std::uint32_t kCommandWatchMs = 2000;
// Runs the arguments with the variables as the environment in the folder (the child's working folder
// only; this process keeps its own), its standard output and error collected into output, decoded from
// the system's narrow character set or, with outputEncoding kOutputUtf8, from UTF-8. A set stop flag
// ends the child at the next look. True when the child ran and exited with 0.
bool RunCompileCommandArgs(const std::vector<std::u16string>& args, const EnvTable& variables,
                           const WCHAR* folder, const std::atomic<std::intptr_t>* stopFlag, CWString& output,
                           int outputEncoding = kOutputSystemCodePage);
