// Further services a library may offer and the host binds at start-up: document managers, project
// wizards and input methods; and the pinyin helper that platform libraries find through the host.
#pragma once

#include <cstdint>

#include "plugin_api/lib_interfaces.h"

class CComQDocument;
class CInputMethodComparator;
class CWString;
class IProjectWizardCallBack;
struct CProjectTypeRecord;

// One row of a document manager's type table (thirteen words). The table ends with a row whose type
// identifier, version, category and extension are all empty.
struct CQDocTypeRow {
    const WCHAR* typeId;
    const WCHAR* version;
    INT_PTR flags;  // bit 2: bitmap holds the host's shared bitmap
    INT_PTR reserved3;
    INT_PTR reserved4;
    const WCHAR* category;   // "/"-separated; the last level is the file-type caption
    const WCHAR* extension;  // without the dot; "9.png" counts as one extension
    INT_PTR kind;            // 0 to 3
    INT_PTR iconId;          // not 0
    const WCHAR* displayName;
    const WCHAR* description;
    INT_PTR bitmap;
    INT_PTR reserved12;
};

class IComQDocManager : public IPluginOwnerQuerier, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComQDocManager);
    // 0 and a new empty document (one reference) of the extension's type; non-zero on failure.
    virtual int CreateDocument(const WCHAR* extension, CComQDocument** document) = 0;
    virtual const CQDocTypeRow* GetDocTypes() = 0;

protected:
    ~IComQDocManager() = default;
};

// One wizard of a wizard manager (six words): the project type it makes, its "/"-separated category
// path (the last part is the name the new-project dialog lists), and what that dialog reads besides:
// data[0] the description (a const WCHAR*, may be null), data[1] the bitmap resource id in the
// library (0: the project type's).
struct CProjectWizardRecord {
    const WCHAR* projectTypeId;
    const WCHAR* caption;
    const void* data[4];
};

class CTextPropertyTable;

// The IDE's side of a running wizard: the new project it fills. It lives during RunWizard only.
class IProjectWizardCallBack {
public:
    virtual CTextPropertyTable* GetProjectSettings() = 0;
    virtual const CProjectTypeRecord* GetProjectTypeRecord() = 0;
    // Adds the file (relative paths are taken from the project folder) below the "/"-separated folder
    // path of the project, creating the folders; with an empty file path only the folders are made.
    virtual bool AddProjectFile(const WCHAR* folderPath, const WCHAR* filePath) = 0;
    // The project folder with its final backslash, or the empty text.
    virtual const WCHAR* GetProjectFolder() = 0;

protected:
    ~IProjectWizardCallBack() = default;
};

class IComProjectWizardManager : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComProjectWizardManager);
    virtual const CProjectWizardRecord* GetWizards(std::int64_t* count) = 0;
    // Runs a wizard; an error text, or null.
    virtual const WCHAR* RunWizard(const CProjectWizardRecord* record, std::int64_t index, wxWindow* owner,
                                   IProjectWizardCallBack* callback) = 0;

protected:
    ~IComProjectWizardManager() = default;
};

class IComInputMethod : public IPluginOwnerQuerier, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComInputMethod);
    // A new name comparator (one reference, released by the caller), also stored in *comparator.
    virtual CInputMethodComparator* CreateComparator(CInputMethodComparator** comparator) = 0;

protected:
    ~IComInputMethod() = default;
};

// The pinyin of Chinese characters, for turning Chinese names into ASCII identifiers.
class IComPYHelper : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComPYHelper);
    // Appends the leading pinyin component of the character in the low 16 bits of ch: mode 1 puts "_"
    // before it unless out is empty, mode 2 capitalises it, other modes append it as it is. 1 when
    // appended; 0 (out unchanged) for a character without a reading.
    virtual int AppendPinyin(unsigned ch, CWString& out, int mode) = 0;

protected:
    ~IComPYHelper() = default;
};
