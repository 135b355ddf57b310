// CQComInfo: the record of a module (a class library described by a ".qgrp" module definition file),
// LoadQGrpFile, which reads and checks such a file into it, and the class-library folder helpers.
// Used by the IDE and by every plug-in.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/obj_array.h"
#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/wstring.h"

class CQComInfo : public CCommonBaseWithDestroyer {
public:
    static constexpr std::uint64_t kFlagBasic = 1;      // every new project of the type receives it
    static constexpr std::uint64_t kFlagAbandoned = 2;  // kept for old projects only

    CWString filePath;           // exactly as passed to the reader
    std::uint32_t pathHash = 0;  // case-insensitive hash of the file path; 0 for an empty path
    std::uint64_t flags = 0;
    CWString projectTypeId;  // "project_identifier": the project type the module serves
    CWString name;           // "name": the module name
    std::int64_t version = 1;
    CWString comment;  // "explain"
    CWString author;
    CWString uniqueMark;              // modules with the same non-empty mark exclude each other in a project
    CIUniqueStringArray dependences;  // full paths of required module files, sorted without case
    CIUniqueStringArray files;        // full paths of the document files, sorted without case
    CMTextArray filterPaths;          // parallel to files: a '/'-separated folder path, or empty

    bool IsBasic() const { return (flags & kFlagBasic) != 0; }
    bool IsAbandoned() const { return (flags & kFlagAbandoned) != 0; }

    // Back to the state of a new record, file path included.
    void Reset();
    void SetPathWithHash(const WCHAR* path);
    // Adds a document file unless it is listed (without case); a new file takes the filter path.
    void AddFile(const WCHAR* path, const WCHAR* filterPath);
    // Replaces out by the record's description lines; returns out's text.
    const WCHAR* GetDescription(CWString& out) const;
};

// Module records kept by pointer; the array destroys them with itself.
class CQComInfoArray : public CMObjArray {
public:
    CQComInfo* GetAt(std::int64_t index) const { return static_cast<CQComInfo*>(CMObjArray::GetAt(index)); }
    // The record of a module file (hash first, then the path without case), or null.
    CQComInfo* FindByPath(const WCHAR* path) const;
};

// Reads the module definition file at path into the record. The class-library folder (ending in "\")
// may be empty or null: then neither the "sys\" rule of "base" nor '*' dependences apply. The error
// text (when given) is emptied first and receives every problem found as a line ending in CR LF. True
// when the module is usable; on false the record is reset.
bool LoadQGrpFile(CQComInfo& record, const WCHAR* path, const WCHAR* classLibFolder, CWString* error);

// The plug-in folder (ending in "\") followed by "classlib\"; returns out's text.
const WCHAR* GetClassLibFolder(const WCHAR* pluginFolder, CWString& out);
// The module files below the "sys\" folder of the class-library folder whose first "base" entry is
// true, in the order of the folder walk; the array is emptied first. Returns the count.
std::int64_t FindBasicModuleFiles(const WCHAR* classLibFolder, CMTextArray& out);
// One optional leading '/', then names separated by '/' (blanks trimmed, empty parts skipped); at
// least one name.
bool IsValidFilterPath(const WCHAR* text);
// Reads the module file and puts its description (or the reader's error lines) into out; true when
// the file was read.
bool GetModuleFileDescription(const WCHAR* path, const WCHAR* classLibFolder, CWString& out);
