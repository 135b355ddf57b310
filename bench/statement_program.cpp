// The generated statement program of the front-end measurements.
#include "bench/statement_program.h"

#include <algorithm>
#include <string>

#include "base/prg_element_kind.h"
#include "compiler/tests/test_back_end.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Builds a synthetic program directly as model elements, with no program file to load.
// BuildStatementProgram makes one document, fills it with classes of methods and, when asked, ends
// it with a startup class that calls into them. Add places declarations and AddLine places
// statements; both append to the end of a child group, so the order of the calls is the order of
// the program. FillMethod relies on this to put a method's locals before its statements.
constexpr std::int64_t kMethodsPerClass = 20;

std::u16string Numbered(const char16_t* prefix, std::int64_t n) {
    std::u16string text(prefix);
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
}

CPrgElement* Add(CPrgElement* parent, int which, int kind, const std::u16string& name, const WCHAR* type) {
    CPrgElementGroup* group = parent->GetChildGroup(which);
    CPrgElement* element = group->InsertNewElement(kind, group->GetCount());
    element->SetName(name.c_str());
    if (type) element->SetDataTypeText(type);
    return element;
}

// Nested lines go into group 1 of a condition or loop just as a method's lines go into its own, so
// the returned element can serve as the parent of further lines.
CPrgElement* AddLine(CPrgElement* parent, const std::u16string& text) {
    CPrgElementGroup* body = parent->GetChildGroup(1);
    CPrgElement* statement = body->InsertNewElement(kPrgKindStatement, body->GetCount());
    statement->SetStatementFromText(text.c_str());
    return statement;
}

// Fifty statement lines: assignments with arithmetic, conditions with a block, loops and calls.
void FillMethod(CPrgElement* method, std::int64_t index) {
    Add(method, 0, kPrgKindVariable, u"n", u"整数");
    for (const char16_t* local : {u"x", u"y", u"i"}) Add(method, 1, kPrgKindVariable, local, u"整数");
    // Method 0 has no predecessor and names itself; method 7 calls 方法6, so a call to the last
    // method leads down through the whole class.
    const std::u16string callee = Numbered(u"方法", index > 0 ? index - 1 : 0);
    AddLine(method, u"x = n");
    // The count starts at 2 for the first assignment and the closing return. Each round adds 6
    // lines, nested ones included, so 8 rounds bring it from 2 to 50.
    for (std::int64_t line = 2; line < kStatementProgramLinesPerMethod;) {
        AddLine(method, u"x = x + y * 2 - n");
        CPrgElement* condition = AddLine(method, u"如果 (x > y && y != 0)");
        AddLine(condition, u"y = y - 1");
        CPrgElement* loop = AddLine(method, u"循环 (0, n, i, 1)");
        AddLine(loop, u"x = x + i % 3");
        AddLine(method, u"y = " + callee + u" (x)");
        line += 6;
    }
    AddLine(method, u"返回 (x)");
}

}  // namespace

void BuildStatementProgram(CTestProject& project, std::int64_t lines, bool withStartupClass) {
    CPrgElementGroup* top = &project.NewDocument(u"测.语句", u"a.tsq")->GetTopGroup();
    // 10,000 lines give 200 methods in 10 classes; a remainder below 50 lines is dropped.
    const std::int64_t methods = lines / kStatementProgramLinesPerMethod;
    CPrgElement* cls = nullptr;
    for (std::int64_t m = 0; m < methods; ++m) {
        if (m % kMethodsPerClass == 0) {
            cls = top->InsertNewElement(kPrgKindClass, top->GetCount());
            cls->SetName(Numbered(u"类", m / kMethodsPerClass).c_str());
        }
        CPrgElement* method = Add(cls, 1, kPrgKindMethod, Numbered(u"方法", m % kMethodsPerClass), u"整数");
        method->SetModifiers(PRG_MOD_PUBLIC);  // the startup method calls the last of each class
        FillMethod(method, m % kMethodsPerClass);
    }
    if (!withStartupClass) return;
    CPrgElement* startup = top->InsertNewElement(kPrgKindClass, top->GetCount());
    startup->SetName(u"启动类");
    CPrgElement* run = Add(startup, 1, kPrgKindMethod, u"启动方法", u"整数");
    run->SetModifiers(PRG_MOD_PUBLIC);
    Add(run, 1, kPrgKindVariable, u"x", u"整数");
    const std::int64_t classes = (methods + kMethodsPerClass - 1) / kMethodsPerClass;
    // With 200 methods there are 10 classes and last is 19; with 5 methods there is one class and
    // last is 4.
    const std::int64_t last = std::min(methods, kMethodsPerClass) - 1;
    for (std::int64_t c = 0; c < classes; ++c) {
        const std::u16string object = Numbered(u"对象", c);
        Add(run, 1, kPrgKindVariable, object, Numbered(u"类", c).c_str());
        AddLine(run, u"x = " + object + u"." + Numbered(u"方法", last) + u" (x)");
    }
    AddLine(run, u"返回 (x)");
}
