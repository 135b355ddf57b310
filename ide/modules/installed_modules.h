// The modules installed for a project type: the records of every ".qgrp" below its class-library
// folder whose project type identifier the type accepts (the type's own identifier of the same or a
// newer version). A list is read on its first use and again after an install or an uninstall.
#pragma once

#include "base/qcom_info.h"

struct CProjectTypeEntry;

class CInstalledModules {
public:
    // The list of the class-library folder (ending with "\") for the project type identifier, read
    // when it is not held; the records stay valid until ReloadLibraries.
    static const CQComInfoArray& ForFolder(const WCHAR* classLibFolder, const WCHAR* projectTypeId);
    // The list of the project type's class library, whose folder goes to classLibFolder; null (and an
    // empty folder) when the type's plug-in folder is unknown.
    static const CQComInfoArray* ForType(const CProjectTypeEntry* type, CWString& classLibFolder);
    // Every list is read again on its next use: modules were installed or removed.
    static void ReloadLibraries();
};
