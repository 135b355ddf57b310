// The IDE's command line: what its first argument asks for, whether a document may be handed to a
// running instance, and the reversible letter substitution that "@compile_sln:" paths travel in.
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

enum class IdeCommand {
    kNone,             // no argument: the welcome page
    kConsoleBuild,     // exactly "@compile": build on the console; a second argument names the solution
    kSample,           // "@sample:" and a sample reference: argument is the whole first argument
    kCompileSolution,  // "@compile_sln:" and an encoded path: argument is the decoded path
    kIgnored,          // another argument beginning with "@" or "-"
    kDocument,         // a document or solution path: argument is its absolute stored path
};

struct CIdeCommandLine {
    IdeCommand command = IdeCommand::kNone;
    CWString argument;
    // "@compile": the stored path of the solution given after it, or empty.
    CWString solution;
    std::size_t argumentCount = 0;
};

inline constexpr WCHAR kConsoleBuildArgument[] = u"@compile";
inline constexpr WCHAR kSampleArgumentPrefix[] = u"@sample:";
inline constexpr WCHAR kCompileSolutionPrefix[] = u"@compile_sln:";

// Reads the arguments after the program (system texts, UTF-8). Paths become absolute stored paths
// against currentFolder (a stored folder path). Only the first argument counts, except the solution
// that may follow "@compile". An argument beginning with '/' is an absolute path of this system.
CIdeCommandLine ParseIdeCommandLine(const std::vector<std::string>& arguments, const WCHAR* currentFolder);

// True when the command line is one plain document (not a solution, project, install package or
// package parameter file) that a running instance may open instead of this one.
bool IsHandOverCandidate(const CIdeCommandLine& commandLine);

// The letter substitution of "@compile_sln:" paths: every lower-case ASCII letter maps to another by a
// fixed table, the backslash to '|', other characters stay. Encoding refuses (false) a text that holds
// '|' itself, which could not be told apart from a backslash.
bool EncodeCommandLinePath(const WCHAR* path, CWString& out);
void DecodeCommandLinePath(const WCHAR* text, CWString& out);
