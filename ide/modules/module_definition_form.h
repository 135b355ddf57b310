// The logic of the module definition maker without its window: the form (project type, author, name,
// version, unique mark, comment, document list, ticked dependencies), its modified state and caption,
// opening a module definition file into it and saving it as one. Boxes go through an IPackagePrompter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/qcom_info.h"
#include "ide/packages/package_install.h"
#include "ide/packages/package_prompter.h"

// The field a refusal puts the focus on.
enum class QGrpFormField { None, ProjectType, Name, Documents, BaseFolder };

// An installed module the form may depend on.
struct QGRP_DEPENDENCY {
    std::u16string name;
    std::u16string path;  // the module file
    bool ticked = false;
};

// The installed modules of the project type below its class-library folder that are neither basic nor
// abandoned, in the order of the folder walk.
std::vector<QGRP_DEPENDENCY> ListDependableModules(const WCHAR* classLibFolder, const WCHAR* projectTypeId);

class CQGrpForm {
public:
    // types: the IDE's project types in registration order (kept by reference).
    CQGrpForm(const std::vector<PACKAGE_PROJECT_TYPE>& types, IPackagePrompter& prompter);

    const std::vector<PACKAGE_PROJECT_TYPE>& ProjectTypes() const { return m_types; }
    int ProjectType() const { return m_projectType; }
    // Selects a type, refills the dependency list (no ticks) and marks the form modified.
    void ChangeProjectType(int index);

    // Empties the form for a new module: version 1, author the last one saved, no current file.
    void ResetForm();
    // "Quarr模块定义文件制作", then " - " and the current file, then " - 已修改" when modified.
    std::u16string Title() const;
    const std::u16string& CurrentFile() const { return m_currentFile; }
    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    // The "no" answer to the save question: the changes are dropped.
    void DiscardChanges() { m_modified = false; }

    // The document list: sorted insertion of added files (the last one selected), an empty item at the
    // selection, deletion of the selection, replacing the selected item in place.
    const std::vector<std::u16string>& Documents() const { return m_documents; }
    int SelectedDocument() const { return m_selected; }
    void SelectDocument(int index);
    void AddFiles(const std::vector<std::u16string>& paths);
    void InsertEmptyDocument();
    void DeleteSelectedDocument();
    void EditSelectedDocument(const WCHAR* text);

    std::vector<QGRP_DEPENDENCY>& Dependencies() { return m_dependencies; }
    void SetTicked(std::size_t index, bool ticked);

    // The base folder must be absolute: '\' or a drive, ':' and '\' first (else an error, false).
    bool CheckBaseFolder();
    // Replaces every absolute item by its path relative to the base folder; true when one changed.
    bool ConvertToRelative();

    // Reads a module file into the form; false (an error box shown, the form untouched) when it cannot
    // be read or no project type of the IDE takes it.
    bool OpenModuleFile(const WCHAR* path);
    // Writes the form as a module definition file to path; with an empty path choosePath gives one
    // (false: cancelled). True when written; on a refusal fault names the field to focus.
    bool SaveModuleFile(const WCHAR* path, const std::function<bool(CWString&)>& choosePath,
                        QGrpFormField* fault = nullptr);

    CWString author;
    CWString name;
    CWString version;
    CWString uniqueMark;
    CWString comment;
    CWString baseFolder;

private:
    QGrpFormField Refuse(QGrpFormField field, const WCHAR* text);
    void FillDependencyList();
    bool ReadModule(const WCHAR* path, const WCHAR* classLibFolder, CQComInfo& record);

    const std::vector<PACKAGE_PROJECT_TYPE>& m_types;
    IPackagePrompter& m_prompter;
    int m_projectType = -1;
    std::vector<std::u16string> m_documents;
    int m_selected = -1;
    std::vector<QGRP_DEPENDENCY> m_dependencies;
    std::u16string m_currentFile;
    bool m_modified = false;
};
