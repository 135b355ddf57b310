// A readable dump of the annotated program model after a compile: every document of the project with
// its flags, every element with its texts, attributes and compiling data, the compile output and the
// messages the helper recorded, so that a compile's effect compares as one text against a golden file.
#pragma once

#include <string>

class CTestProject;

// The whole project after its last compile, in UTF-8.
std::string DumpAnnotatedModel(const CTestProject& project, bool succeeded);
