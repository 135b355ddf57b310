// The property insertion dialog without its window: the inputs of its controls, which controls are
// enabled, the data type a property gets from its native type, and the insertion of one property
// (a read and a write method of one name) through the host's edit action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/form_error.h"

class CNEHistorySetting;
class CPrgElement;
class INEDialogHost;
struct CProjectTypeRecord;

// The record the insert-property edit action takes.
struct NewPropertyInfo {
    CPrgElement* classElement = nullptr;
    std::int64_t insertIndex = 0;  // moved past the inserted methods by the action
    std::int32_t readable = 1;
    std::int32_t writable = 1;
    std::int32_t embeddedRead = 0;
    std::int32_t isStatic = 0;
    CWString name;
    CWString dataType;
    CWString readRemark;
    CWString writeRemark;
    CWString readCode;
    CWString writeCode;
    CWString detailWord;
    CWString fileFilter;  // quoted
    CWString choiceList;  // quoted, items on lines
    CWString settingTime;
};

// One row of a platform's native type table: the language type, whether the native names are that
// type exactly, and the names (null-terminated).
struct LocalTypeRow {
    const WCHAR* languageType;
    bool exact;
    const WCHAR* const* nativeNames;
};

class CInsertPropertyForm : public CEditorDialogForm {
public:
    enum ControlId {
        kIdInsertAndClose = 3,
        kIdInsert = 1,
        kIdClose = 2,
        kIdName = 1022,
        kIdDataType = 1028,
        kIdReadable = 1024,
        kIdWritable = 1030,
        kIdStatic = 1025,
        kIdEmbeddedRead = 1029,
        kIdSameRemark = 1036,
        kIdSettingTime = 1038,
        kIdReadRemark = 1026,
        kIdWriteRemark = 1031,
        kIdLocalType = 1035,
        kIdAccessName = 1037,
        kIdChoiceList = 1039,
        kIdDetailType = 1033,
        kIdFileFilter = 1034,
    };
    // Detail entries 0 "无" to 7 "定宽字体" (value-detail indexes).
    static const std::vector<std::u16string>& DetailTypeNames();
    static const std::vector<std::u16string>& SettingTimeNames();
    // The ten basic type names of the language.
    static const std::vector<std::u16string>& DataTypeNames();

    // Reads the project type through the host and the remembered choices from the history options.
    CInsertPropertyForm(CPrgElement& classElement, std::int64_t insertIndex, INEDialogHost& host,
                        CNEHistorySetting& history);

    const std::u16string& Caption() const { return m_caption; }
    int LocalLanguageKind() const { return m_localKind; }
    bool HasLocalTypeTable() const { return m_table != nullptr; }
    bool IsWindowsProject() const { return m_windowsProject; }
    // Every native name of the table, row by row.
    std::vector<std::u16string> LocalTypeNames() const;

    // The data type the property gets: the typed one, else the one its native type maps to.
    std::u16string GetEffectiveDataType() const;

    struct ControlStates {
        bool readRemark, embeddedRead, localType, accessName, writeRemark, settingTime, detailType,
            fileFilter, choiceList, insert;
    };
    ControlStates UpdateControls() const;

    // Inserts one property from the inputs; on success resets the inputs for the next one and stores
    // the remembered choices. False with the error when an input is refused.
    bool InsertProperty(EditorFormError& error);
    std::int64_t InsertIndex() const { return m_insertIndex; }
    // A press of button 1 (insert), 3 (insert and close) or 2 (close): the dialog's end code, 0 while
    // it stays open; error is set when an insertion was refused.
    int PressButton(int id, EditorFormError& error);

    // The inputs (control texts and states).
    std::u16string name, dataType, localType, accessName, readRemark, writeRemark, fileFilter;
    std::vector<std::u16string> choiceList;
    bool readable = true, writable = true, isStatic = false, embeddedRead = false, sameRemark = false;
    int detailIndex = 0;  // -1 none
    int settingTimeIndex = 0;

private:
    bool NeedsCast(const std::u16string& type, const std::u16string& local) const;
    void WriteCodeLines(const std::u16string& type, NewPropertyInfo& info) const;
    void ResetInputs();

    CPrgElement& m_class;
    INEDialogHost& m_host;
    CNEHistorySetting& m_history;
    std::int64_t m_insertIndex;
    int m_localKind = 0;
    const std::vector<LocalTypeRow>* m_table = nullptr;
    bool m_windowsProject = false;
    std::u16string m_caption;
};

// The local-language kind of a project type (1 Java, 3 C, 4 Go); 0 for none.
int LocalLanguageKindOf(const CProjectTypeRecord* record);
