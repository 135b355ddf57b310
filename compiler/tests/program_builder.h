// Building small programs for the front end's tests through the program model: elements by kind, name
// and type, statements parsed from their text, and compiling data attached as a pass would.
#pragma once

#include <gtest/gtest.h>

#include "base/prg_element_kind.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

// A new element at the end of the group.
inline CPrgElement* AddElement(CPrgElementGroup* group, int kind, const WCHAR* name,
                               const WCHAR* type = nullptr) {
    CPrgElement* element = group->InsertNewElement(kind, group->GetCount());
    element->SetName(name);
    if (type) element->SetDataTypeText(type);
    return element;
}

// A new element at the end of the parent's child group (0 parameters or operands, 1 members or body).
inline CPrgElement* AddChild(CPrgElement* parent, int which, int kind, const WCHAR* name,
                             const WCHAR* type = nullptr) {
    return AddElement(parent->GetChildGroup(which), kind, name, type);
}

// A statement parsed from its text at the end of the method's body (or a statement's block).
inline CPrgElement* AddStatement(CPrgElement* parent, const WCHAR* text) {
    CPrgElementGroup* body = parent->GetChildGroup(1);
    CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    EXPECT_EQ(statement->SetStatementFromText(text), 0);
    return statement;
}

// The element's compiling data, attached first when it has none.
inline CPrgElementCompilingData* DataOf(CPrgElement* element) {
    if (!element->GetCompilingData()) element->SetCompilingData(new CPrgElementCompilingData);
    return element->GetCompilingData();
}
