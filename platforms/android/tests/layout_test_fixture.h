// Programs for the layout tests: a small program compiled on the runtime class library, whose window
// component classes the build's attribute pass configured, with look-ups of its classes and members.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/android/layout/win_control_setting.h"
#include "platforms/android/tests/java_generator_fixture.h"

// The class of the name among the top-level elements of the document; null when none.
inline CPrgElement* FindTopClass(CPrgDocData* document, const std::u16string& name) {
    CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->GetKind() == kPrgKindClass && name == top.GetAt(i)->GetName()) return top.GetAt(i);
    return nullptr;
}

// The member of the class of the name; null when none.
inline CPrgElement* FindMember(CPrgElement* cls, const std::u16string& name) {
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
        if (name == members->GetAt(i)->GetName()) return members->GetAt(i);
    return nullptr;
}

// A program of the package "demo.layout" (Java package com.demo.layout) with the text's classes.
inline std::u16string LayoutProgram(const std::u16string& classes) {
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 demo.layout <@输出名 = \"com.demo.layout\">\r\n\r\n" +
           classes;
}

class LayoutProgramTest : public ::testing::Test {
protected:
    // Compiles the program; the document, or null when it did not load.
    CPrgDocData* Compile(const std::u16string& classes) {
        CPrgDocData* document = project.Add(LayoutProgram(classes), u"demo\\layout.tsq");
        if (document) project.Compile();
        return document;
    }
    std::u16string Messages() const {
        std::u16string all;
        for (const std::u16string& text : project.MessageTexts()) all += text + u"\n";
        return all;
    }

    JavaGeneratorProject project;
};
