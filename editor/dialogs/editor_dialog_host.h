// INEDialogHost: what the editor's dialogs need of the editor window that opens them: its window, the
// document's path, project and project type, the value helpers of value cells, attribute look-ups and
// the two edit actions the dialogs run (declaring variables, inserting a property's methods).
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgDocDataGroup;
class CPrgElement;
class IComViewerOwner;
class wxWindow;
struct CProjectTypeRecord;
struct NewPropertyInfo;
struct UndeclaredVarList;

// The attribute definition that applies to an element: its identifier and value kind (5: text).
struct NEAttributeDefinition {
    static constexpr std::uint32_t kDefaultValueId = 0x80000028;  // "@默认值"
    static constexpr int kTextValue = 5;
    std::uint32_t identifier = 0;
    int valueKind = 0;
};

class INEDialogHost {
public:
    virtual ~INEDialogHost() = default;

    // The editor window: owner of the dialogs and their message boxes.
    virtual wxWindow* GetDialogOwner() = 0;
    virtual IComViewerOwner* GetViewerOwner() = 0;
    // The folder of the document's path with its trailing separator; empty for a document never saved.
    virtual const WCHAR* GetDocumentFolder() = 0;
    // The documents of the document's project (the document alone without a project); owned by the host.
    virtual CPrgDocDataGroup* GetProjectDocSet() = 0;
    // The project type record; null when unknown.
    virtual const CProjectTypeRecord* GetProjectTypeInfo() = 0;

    // A file-name value (detail type 4 open, 5 save): each chosen path relative to baseFolder, one per
    // line, in out; false when cancelled.
    virtual bool AskFileNameValue(int detailType, const WCHAR* filter, bool multiple, const WCHAR* initial,
                                  const WCHAR* baseFolder, CWString& out) = 0;
    // A value from the user's custom value editor named by the comma-separated list; false for none.
    virtual bool CallCustomValueEditor(const WCHAR* editorList, const WCHAR* initial, CWString& out) = 0;
    // The definition of the "@" attribute name for the element; false for none.
    virtual bool FindAttributeDefinition(CPrgElement& element, const WCHAR* name, NEAttributeDefinition& out) = 0;
    // The data-type text of the attribute variable name (no "@") of the element's class; false for none.
    virtual bool GetAttributeVariableType(CPrgElement& element, const WCHAR* name, CWString& typeText) = 0;

    // Declares the record's variables as one undoable edit (edit action 13); true when the document
    // changed.
    virtual bool InsertUndeclaredVariables(UndeclaredVarList& list) = 0;
    // Inserts the property's methods as one undoable edit (edit action 15); the record's insertion
    // index moves past them.
    virtual bool InsertPropertyMethods(NewPropertyInfo& info) = 0;
};
