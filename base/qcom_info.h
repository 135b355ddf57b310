// CQComInfo: the record of a module (a class library described by a ".qgrp" module definition file),
// and LoadQGrpFile, which reads and checks such a file into it. Used by the IDE and by every plug-in.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CQComInfo {
public:
    CWString filePath;           // exactly as passed to the reader
    std::uint32_t pathHash = 0;  // case-insensitive hash of the file path; 0 for an empty path
    CWString projectTypeId;      // "project_identifier": the project type the module serves
    CWString name;               // "name": the module name

    // Back to the state of a new record, file path included.
    void Reset();
    void SetPathWithHash(const WCHAR* path);
};

// Reads the module definition file at path into the record. The class-library folder (ending in "\")
// may be empty or null. The error text (when given) is emptied first and receives every problem found
// as a line ending in CR LF. True when the module is usable; on false the record is reset.
bool LoadQGrpFile(CQComInfo& record, const WCHAR* path, const WCHAR* classLibFolder, CWString* error);
