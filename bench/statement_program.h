// A generated program of classes whose methods assign, compute, branch, loop and call, built as elements
// for measurements of the front end at scale.
#pragma once

#include <cstdint>

class CTestProject;

inline constexpr std::int64_t kStatementProgramLinesPerMethod = 50;

// About `lines` statement lines in one document of the project: classes of twenty methods, each calling
// the one before it. With a startup class, its startup method calls the last method of every class, so
// that the whole program is reached.
void BuildStatementProgram(CTestProject& project, std::int64_t lines, bool withStartupClass);
