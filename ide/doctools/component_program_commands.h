// The commands that make component programs: of the active document (asking for the file), of a
// project (with or without the chooser), and of documents chosen in the solution view; the chooser's
// result beside the documents, into a folder, merged into one file, or after a syntax-check build.
#pragma once

#include <vector>

#include "base/wstring.h"

class CComQDocument;
class CComponentProgramsForm;
class CProjectBuilder;
class CQFilter;
struct CDocToolsContext;

// The windows and the build that the commands use; the IDE shows dialogs, tests script them.
class IComponentProgramsUi {
public:
    // Runs the chooser dialog over the form; true when it ended with OK.
    virtual bool RunChooser(CComponentProgramsForm& form) = 0;
    // Asks for the file of one document's component program (default path given); false on Cancel.
    virtual bool AskTargetFile(const WCHAR* defaultPath, CWString& path) = 0;
    // The build state, for the syntax check before generating; null when there is none.
    virtual CProjectBuilder* GetBuilder() = 0;

protected:
    ~IComponentProgramsUi() = default;
};

// One document: asks for the target and generates; an error box on failure. True when written.
bool MakeComponentProgram(CDocToolsContext& context, IComponentProgramsUi& ui, CComQDocument& document);
// The project's documents (CollectComponentSources), through the chooser or beside the documents.
void MakeComponentPrograms(CDocToolsContext& context, IComponentProgramsUi& ui, CQFilter& project,
                           bool chooser);
// The chosen documents: one document without a project directly, else through the chooser.
void ChooseAndMakeComponentPrograms(CDocToolsContext& context, IComponentProgramsUi& ui,
                                    const std::vector<CComQDocument*>& documents, CQFilter* project);
