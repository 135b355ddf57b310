// The makefile the stand-in nmake reads: exactly the forms the Windows build writes, anything else
// refused with the line that holds it.
#pragma once

#include <map>
#include <string>
#include <vector>

// A command of a block with its inline file ("<<" in the command, the lines up to "<<NOKEEP" or
// "<<KEEP"), both expanded only when the command runs.
struct NmakeCommand {
    std::string text;
    bool hasInlineFile = false;
    std::vector<std::string> inlineLines;
    bool keepInlineFile = false;
};

// A description block: its targets and dependents (expanded when read) and its commands.
struct NmakeRule {
    std::vector<std::string> targets;
    std::vector<std::string> dependents;
    std::vector<NmakeCommand> commands;
};

// An inference rule ".from.to:" or "{fromFolder}.from{toFolder}.to:"; "::" makes it a batch rule, whose
// commands run once for every target it has to make, with "$<" naming all their sources.
struct NmakeInferenceRule {
    std::string fromFolder, fromExtension, toFolder, toExtension;
    bool batch = false;
    std::vector<NmakeCommand> commands;
};

struct NmakeMakefile {
    // Raw macro values ("$$" and macro references still in them); the environment's and the predefined
    // CPP, CC, CXX and RC first, the makefile's over them.
    std::map<std::string, std::string> macros;
    std::vector<NmakeRule> rules;
    std::vector<NmakeInferenceRule> inferenceRules;
    std::string firstTarget;
};

// Reads the makefile text; false with "name(line) : fatal error Unnnn: ..." in error for a line outside
// the subset.
bool ParseMakefile(const std::string& text, const std::string& fileName, NmakeMakefile& makefile,
                   std::string& error);

// Whether every "$" of the text starts a form this nmake knows: "$$", "$<", "$@", "$(NAME)" or "$(<B)".
bool HasOnlyKnownMacroForms(const std::string& text);

// The text with "$$" as "$", "$(NAME)" as the macro's expanded value (an undefined one empty), "$<" and
// "$(<B)" as the dependent and its base name, "$@" as the target. False for a macro that names itself.
struct NmakeExpansion {
    const std::map<std::string, std::string>* macros = nullptr;
    std::string dependent;
    std::string target;
};
bool ExpandMacros(const std::string& text, const NmakeExpansion& context, std::string& out);

// A makefile path compared as a name: '\' and '/' alike, "./" at its start dropped.
std::string NormalizeMakeName(const std::string& name);
