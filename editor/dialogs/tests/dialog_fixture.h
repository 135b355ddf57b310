// What the dialogs' form tests share: a host that records the edit actions and answers the value
// helpers from scripted answers, project type records of the three platforms, and a program loaded from
// its text form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/insert_property_form.h"
#include "editor/dialogs/insert_var_form.h"
#include "editor/ne_history_setting.h"
#include "editor/tests/program_fixture.h"
#include "plugin_api/platform_interfaces.h"

// A project type record as the platforms give it: identifier, caption, flags and language kind.
struct TestProjectType {
    TestProjectType(const WCHAR* id, const WCHAR* caption, std::int64_t flags, std::int32_t kind) : languageKind(kind) {
        record.projectTypeId = id;
        record.caption = caption;
        record.targetTraits = flags;
        record.data[1] = &languageKind;
    }
    std::int32_t languageKind;
    CProjectTypeRecord record{};
};

inline TestProjectType& WindowsProject() {
    static TestProjectType type(u"tovik.qproject.pc.win.1", u"视窗程序", 0xB5, 3);
    return type;
}
inline TestProjectType& AndroidProject() {
    static TestProjectType type(u"tovik.qproject.android.1", u"安卓程序", 0x1C8, 1);
    return type;
}
inline TestProjectType& ServerProject() {
    static TestProjectType type(u"tovik.qproject.pc.server.1", u"服务器程序", 0x141, 4);
    return type;
}

// A property as it reached the edit action, in plain texts.
struct RecordedProperty {
    std::int64_t insertIndex;
    int readable, writable, embeddedRead, isStatic;
    std::u16string name, dataType, readRemark, writeRemark, readCode, writeCode, detailWord, fileFilter,
        choiceList, settingTime;
};

class RecordingDialogHost : public INEDialogHost {
public:
    wxWindow* GetDialogOwner() override { return nullptr; }
    IComViewerOwner* GetViewerOwner() override { return nullptr; }
    const WCHAR* GetDocumentFolder() override { return documentFolder.c_str(); }
    CPrgDocDataGroup* GetProjectDocSet() override { return docSet; }
    const CProjectTypeRecord* GetProjectTypeInfo() override { return projectType; }
    bool AskFileNameValue(int detailType, const WCHAR* filter, bool multiple, const WCHAR*, const WCHAR* baseFolder,
                          CWString& out) override {
        fileRequests.push_back({detailType, filter, multiple, baseFolder});
        if (!fileAnswer) return false;
        out.Assign(fileAnswer->c_str());
        return true;
    }
    bool CallCustomValueEditor(const WCHAR* list, const WCHAR*, CWString& out) override {
        customRequests.emplace_back(list);
        if (!customAnswer) return false;
        out.Assign(customAnswer->c_str());
        return true;
    }
    bool FindAttributeDefinition(CPrgElement&, const WCHAR* name, NEAttributeDefinition& out) override {
        for (const auto& [n, definition] : attributeDefinitions)
            if (n == name) return out = definition, true;
        return false;
    }
    bool GetAttributeVariableType(CPrgElement&, const WCHAR* name, CWString& typeText) override {
        for (const auto& [n, type] : attributeVariables)
            if (n == name) return typeText.Assign(type.c_str()), true;
        return false;
    }
    bool InsertUndeclaredVariables(UndeclaredVarList&) override { return ++variableInsertions, true; }
    bool InsertPropertyMethods(NewPropertyInfo& info) override {
        properties.push_back({info.insertIndex, info.readable, info.writable, info.embeddedRead, info.isStatic,
                              info.name.GetText(), info.dataType.GetText(), info.readRemark.GetText(),
                              info.writeRemark.GetText(), info.readCode.GetText(), info.writeCode.GetText(),
                              info.detailWord.GetText(), info.fileFilter.GetText(), info.choiceList.GetText(),
                              info.settingTime.GetText()});
        info.insertIndex += (info.readable ? 1 : 0) + (info.writable ? 1 : 0);
        return true;
    }

    struct FileRequest {
        int detailType;
        std::u16string filter;
        bool multiple;
        std::u16string baseFolder;
    };
    std::u16string documentFolder;
    CPrgDocDataGroup* docSet = nullptr;
    const CProjectTypeRecord* projectType = nullptr;
    const std::u16string* fileAnswer = nullptr;
    const std::u16string* customAnswer = nullptr;
    std::vector<std::pair<std::u16string, NEAttributeDefinition>> attributeDefinitions;
    std::vector<std::pair<std::u16string, std::u16string>> attributeVariables;
    std::vector<FileRequest> fileRequests;
    std::vector<std::u16string> customRequests;
    std::vector<RecordedProperty> properties;
    int variableInsertions = 0;
};

class DialogFormTest : public ProgramDataTest {
protected:
    RecordingDialogHost host;
    CNEHistorySetting history;
};
