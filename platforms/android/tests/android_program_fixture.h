// A small program compiled by the front end with the Android project type's tables, and a debug
// information whose names and line maps a test writes itself, for the tests that map tool texts back
// to program elements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "compiler/debug_info_object.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/java_name_tables.h"

// Compiles a one-class program from text before each test and leaves pointers to its class,
// variable, method and the method's two statements. SetUp fills the project's environment, loads
// the text under the document name below, compiles it and then finds the elements by name. The
// pointers refer into the document the project holds, so they serve only while the fixture's
// project lives.
inline constexpr char16_t kCounterDocument[] = u"测试\\计数.tsq";

class AndroidCounterProgram : public ::testing::Test {
protected:
    void SetUp() override {
        project.environment.targetLanguage = &AndroidNativeLanguage.language;
        project.environment.targetTraits = 0x1C8;
        project.environment.projectAttributes = AndroidAttributeTable;
        project.environment.conventionNames = &AndroidRuntimeNameTable;
        project.KeepUnused();
        CPrgDocData* document = project.LoadDocumentText(
            u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 测试.安卓\r\n\r\n"
            u"类 计数器 <公开>\r\n{\r\n"
            u"    变量 计数 <公开 类型 = 整数>\r\n\r\n"
            u"    方法 加 <公开 类型 = 整数>\r\n    参数 n <类型 = 整数>\r\n    {\r\n"
            u"        计数 = 计数 + n\r\n"
            u"        返回 (计数)\r\n    }\r\n}\r\n",
            kCounterDocument);
        // A fatal failure in SetUp makes gtest skip the test body, so tests use the pointers
        // without checking them again.
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(project.Compile());
        counterClass = FindNamed(&document->GetTopGroup(), u"计数器");
        ASSERT_NE(counterClass, nullptr);
        count = FindNamed(counterClass->GetChildGroupIfAny(1), u"计数");
        add = FindNamed(counterClass->GetChildGroupIfAny(1), u"加");
        ASSERT_TRUE(count && add && add->GetChildGroupIfAny(1));
        // The method's child group 1 holds the body in source order: 0 is the assignment to 计数, 1
        // the return. The parameter n is not counted there.
        assignment = add->GetChildGroupIfAny(1)->GetAt(0);
        returned = add->GetChildGroupIfAny(1)->GetAt(1);
    }

    // The first match wins. A null group gives null, so a missing child group shows up in SetUp's
    // check instead of crashing here.
    static CPrgElement* FindNamed(const CPrgElementGroup* group, const std::u16string& name) {
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
            if (name == group->GetAt(i)->GetName()) return group->GetAt(i);
        return nullptr;
    }
    CPrgGroupDebugInfoObject& DebugInfo() { return *project.output.debugInfo; }

    CTestProject project;
    CPrgElement* counterClass = nullptr;
    CPrgElement* count = nullptr;
    CPrgElement* add = nullptr;
    CPrgElement* assignment = nullptr;
    CPrgElement* returned = nullptr;
};
