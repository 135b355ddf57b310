// CQDocFile: a document entry of a solution tree: the file's absolute path, its options and, bound on
// demand, the IDE's cached document of the file.
#pragma once

#include "base/common_base.h"
#include "base/wstring.h"
#include "ide/solution/doc_file_setting.h"

class CQFilter;
class CQProject;
class CQuarrComDoc;
class CTextPropertyTable;

class CQDocFile : public CCommonBaseWithDestroyer {
public:
    // The path is set through SetPath when not empty.
    CQDocFile(const WCHAR* path, CQFilter* owner);
    ~CQDocFile() override;
    CQDocFile(const CQDocFile&) = delete;
    CQDocFile& operator=(const CQDocFile&) = delete;

    const WCHAR* GetPath() const { return m_path.GetText(); }
    // Made absolute; the same text keeps the bound document, any other releases it.
    void SetPath(const WCHAR* path);
    CQFilter* GetOwner() const { return m_owner; }
    void SetOwner(CQFilter* owner) { m_owner = owner; }
    CQProject* GetOwningProject() const;
    CQDocFileSetting& Settings() { return m_settings; }
    const CQDocFileSetting& Settings() const { return m_settings; }

    CQuarrComDoc* GetBoundDoc() const { return m_boundDoc; }
    // Takes over the caller's reference (null unbinds); the previous document is released.
    void SetBoundDoc(CQuarrComDoc* doc);

    // The entry under prefix ("….files.fileN"): its stored path and the options that differ from the
    // defaults.
    void SaveToTable(const WCHAR* prefix, CTextPropertyTable& table) const;
    // False (with a line) when the stored path resolves to nothing; a missing file is kept, with a line.
    bool LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CWString* error);

    // Whether the entry's folder or one above it is a module folder.
    bool HasModuleFolderAncestor() const;
    // Whether the entry lies in a project whose type compiles files of its extension.
    bool IsProgramDocument() const;
    // Binds the IDE's cached document of the file when the entry is a program document of a project of
    // the open solution; releases the previous one in any case.
    void BindComDocument();

    // A new entry with the same path and a copy of the options; the caller appends it.
    CQDocFile* CloneInto(CQFilter* newOwner) const;

private:
    CQFilter* m_owner;
    CWString m_path;
    CQDocFileSetting m_settings;
    CQuarrComDoc* m_boundDoc = nullptr;
};
