// IProgramStructure: who shows the program-structure viewer for the commands "查看程序结构(&S)" of the
// application and of the solution pane: the application once its main window exists. One per program.
#pragma once

class CQDocFile;
class CQProject;

class IProgramStructure {
public:
    // For a document entry, a project, or neither (the active page or project): with testOnly whether
    // the viewer can be shown, else shows it.
    virtual bool ShowProgramStructure(CQDocFile* entry, CQProject* project, bool testOnly) = 0;

protected:
    ~IProgramStructure() = default;
};

// Null (no viewer) until the main window sets it and after it goes.
void SetProgramStructure(IProgramStructure* viewer);
IProgramStructure* GetProgramStructure();
