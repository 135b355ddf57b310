// Semantic queries on elements: constant and alias classes, compile conditions, property value details,
// local names in scope, flagged members and statements, and attribute applicability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attr_table.h"
#include "base/ptr_array.h"
#include "model/attr_applies.h"
#include "model/prg_doc_data.h"

namespace {

// Building a string from a null pointer is undefined, so null gets a visible text of its own. A
// null result therefore fails against an expected empty text and does not pass for it.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// Builds small element trees for the queries. Classes go to the end of the top group, members to
// the end of the chosen child group, so the order of calls is the order in the document, which the
// scope and member queries depend on.
class QueryTest : public testing::Test {
protected:
    CPrgElement* AddClass(const WCHAR* name) {
        CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
        cls->SetName(name);
        return cls;
    }
    // Group 0 takes parameters of a method and operands of a statement; group 1 takes class
    // members, a method's body and a statement's inner block.
    static CPrgElement* AddMember(CPrgElement* parent, int which, int kind, const WCHAR* name) {
        CPrgElementGroup* group = parent->GetChildGroup(which);
        CPrgElement* e = group->InsertNewElement(kind, group->GetCount());
        e->SetName(name);
        return e;
    }
    // The element keeps the pointer and not a copy: tests fill the data through the returned
    // pointer after attaching it, and the queries see those values.
    static CPrgElementCompilingData* AttachData(CPrgElement* e) {
        auto* data = new CPrgElementCompilingData;
        e->SetCompilingData(data);
        return data;
    }

    CPrgDocData doc{kPrgDocKindText};
    CPrgElementGroup& top = doc.GetTopGroup();
};

}  // namespace

// Being a constant class and having a known type are separate answers. Any non-blank value makes
// the class constant, but 整 and 11 name no type, so GetConstClassType fails and writes -1 to both
// outputs. Types can be given by name, quoted or not, or by number. The two outputs can differ:
// 文本到ID gives 3 and 9.
TEST_F(QueryTest, ConstantClassTypes) {
    const struct {
        const WCHAR* value;  // null: no attribute
        bool constantClass;
        int type, valueType;
    } cases[] = {
        {u"文本到ID", true, 3, 9}, {u"5", true, 5, 5},    {u"\"逻辑型\"", true, 8, 8},
        {u"字节", true, 0, 0},     {u"整", true, -1, -1}, {u"11", true, -1, -1},
        {u"\"\"", false, -1, -1},  {u" ", false, -1, -1}, {nullptr, false, -1, -1},
    };
    for (const auto& c : cases) {
        CPrgElement* cls = AddClass(u"常量");
        if (c.value) cls->AddAttribute(u"@常量类", c.value);
        // Neither 0 nor -1, both of which are real results, so an output left unwritten shows up.
        int type = 99, valueType = 99;
        EXPECT_EQ(cls->GetConstClassType(&type, &valueType), c.type >= 0)
            << testing::PrintToString(Text(c.value));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(valueType, c.valueType);
        EXPECT_EQ(cls->IsConstantClass(), c.constantClass);
    }
    // The attribute counts only on a class; on a variable it is ignored. Both outputs may be null.
    CPrgElement* variable = AddMember(AddClass(u"类"), 1, kPrgKindVariable, u"变量");
    variable->AddAttribute(u"@常量类", u"整数");
    EXPECT_FALSE(variable->IsConstantClass());
    EXPECT_FALSE(variable->GetConstClassType(nullptr, nullptr));
}

// A non-empty alias decides first, then @常量类, then @本地类. An alias without a usable type gives 0
// even when @常量类 is present. A numeric alias type gives a purpose two higher, 3 to 5 and 5 to 7,
// while 6 and -1 are out of range and give 0.
TEST_F(QueryTest, ClassPurposes) {
    using Attrs = std::vector<std::pair<const WCHAR*, const WCHAR*>>;
    const struct {
        Attrs attrs;
        int purpose;
    } cases[] = {
        {{}, 0},
        {{{u"@常量类", u"整数"}}, 4},
        {{{u"@本地类", u""}}, 1},
        {{{u"@常量类", u"整数"}, {u"@本地类", u""}}, 4},
        {{{u"@别名", u"\"\""}, {u"@本地类", u""}}, 1},  // an empty alias does not count
        {{{u"@别名", u"HWND"}}, 0},
        {{{u"@别名", u"HWND"}, {u"@常量类", u"整数"}}, 0},
        {{{u"@别名", u"HWND"}, {u"@别名类型", u"本地类"}}, 2},
        {{{u"@别名", u"RECT"}, {u"@别名类型", u"本地结构"}}, 3},
        {{{u"@别名", u"x"}, {u"@别名类型", u"3"}}, 5},
        {{{u"@别名", u"x"}, {u"@别名类型", u"本地值类型"}}, 6},
        {{{u"@别名", u"x"}, {u"@别名类型", u"5"}}, 7},
        {{{u"@别名", u"x"}, {u"@别名类型", u"6"}}, 0},
        {{{u"@别名", u"x"}, {u"@别名类型", u"-1"}}, 0},
        {{{u"@别名", u"x"}, {u"@别名类型", u"未知"}}, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CPrgElement* cls = AddClass(u"类");
        for (const auto& [name, value] : cases[i].attrs) cls->AddAttribute(name, value);
        EXPECT_EQ(cls->GetClassPurpose(), cases[i].purpose) << "case " << i;
    }
    // -1 is kept for elements that are not classes and differs from 0, a class with no special
    // purpose.
    EXPECT_EQ(doc.GetPackageElement()->GetClassPurpose(), -1);
}

// Items in a record are separated by commas, semicolons or line breaks, and one met item is
// enough; ! turns an item round. With only DBG defined, "WIN, !DBG" fails twice and gives 0; with
// no words, !DBG is met and gives 1. An item that is no valid word gives -1 and its text, without
// the !. An empty record is not met, while having no record at all counts as met.
TEST_F(QueryTest, CompileConditions) {
    // The empty word in the middle must neither end the list nor match anything: WIN after it
    // still has to be found.
    const WCHAR* const debugAndWindows[] = {u"DBG", u"", u"WIN"};
    const WCHAR* const debugOnly[] = {u"DBG"};
    const struct {
        std::vector<const WCHAR*> records;
        const WCHAR* const* words;
        std::int64_t count;
        int result;
        const WCHAR* outText;
    } cases[] = {
        {{u"WIN, !DBG"}, debugAndWindows, 3, 1, u""},
        {{u"WIN, !DBG"}, debugOnly, 1, 0, u""},
        {{u"WIN, !DBG"}, nullptr, 0, 1, u""},
        {{u"\"@WIN;DBG\""}, debugOnly, 1, 1, u""},
        {{u"WIN\nDBG"}, debugOnly, 1, 1, u""},
        {{u"DBG", u"WIN"}, debugOnly, 1, 0, u""},  // every record must be met
        {{u"DBG", u"!WIN"}, debugOnly, 1, 1, u""},
        {{u"win"}, debugAndWindows, 3, 0, u""},  // exact comparison
        {{u"!"}, debugOnly, 1, -1, u""},
        {{u"DBG2, 调试"}, debugOnly, 1, -1, u"调试"},
        {{u"A B"}, debugOnly, 1, -1, u"A B"},
        {{u"! DBG"}, debugOnly, 1, -1, u" DBG"},
        {{u"DBG, 调试"}, debugOnly, 1, 1, u""},  // met before the bad item is reached
        {{u""}, debugOnly, 1, 0, u""},
        {{}, nullptr, 0, 1, u""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CPrgElement* cls = AddClass(u"类");
        for (const WCHAR* value : cases[i].records) cls->AddAttribute(u"@编译条件", value);
        // A value that would be a bad condition, under another attribute name: it must not
        // influence the result.
        cls->AddAttribute(u"@文档", u"!!");
        CWString out;
        EXPECT_EQ(cls->IsCompileConditionMet(cases[i].words, cases[i].count, &out), cases[i].result)
            << "case " << i;
        EXPECT_EQ(Text(out.GetText()), cases[i].outText) << "case " << i;
    }
    // Only declarations are tested.
    CPrgElement* line = top.AppendTextLine(u"// x");
    line->AddAttribute(u"@编译条件", u"!");
    EXPECT_EQ(line->IsCompileConditionMet(nullptr, 0, nullptr), 1);
}

// Each detail is looked up on the property first and on the class of its type second, one
// attribute at a time. After the property gets its own type and extra text, those replace the
// class's, while the choices would still come from the class.
TEST_F(QueryTest, PropertyValueDetailFromPropertyOrTypeClass) {
    CPrgElement* typeClass = AddClass(u"颜色类");
    typeClass->AddAttribute(u"@值细节类型", u"颜色");
    typeClass->AddAttribute(u"@列表选择项", u"\"红\\n绿\"");
    typeClass->AddAttribute(u"@附加文本", u"类的");
    CPrgElement* property = AddMember(AddClass(u"窗口"), 1, kPrgKindVariable, u"背景");

    int detail = -1, flag = -1;
    CWString choices, extra;
    property->GetPropertyValueDetail(typeClass, &detail, &choices, &flag, &extra);
    EXPECT_EQ(detail, 1);
    EXPECT_EQ(Text(choices.GetText()), u"红\n绿");
    // The flag tells where the choices came from: 0 for a written list, 1 for the constants of a
    // constant class.
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Text(extra.GetText()), u"类的");

    property->AddAttribute(u"@值细节类型", u"\"文件名\"");
    property->AddAttribute(u"@附加文本", u"*.txt");
    property->GetPropertyValueDetail(typeClass, &detail, &choices, &flag, &extra);
    EXPECT_EQ(detail, 4);
    EXPECT_EQ(Text(extra.GetText()), u"*.txt");

    // Without a type class the property has no list to fall back on, so the choices kept from the
    // last call must be cleared.
    property->GetPropertyValueDetail(nullptr, &detail, &choices, &flag, nullptr);
    EXPECT_EQ(Text(choices.GetText()), u"");
    CPrgElement* bare = AddMember(AddClass(u"其它"), 1, kPrgKindVariable, u"值");
    // The detail still holds 4 from the property before, so 0 here shows that the default is
    // written out.
    bare->GetPropertyValueDetail(nullptr, &detail, nullptr, nullptr, nullptr);
    EXPECT_EQ(detail, 0);
}

// Six members leave two choices: the private constant, the commented-out one, the variable and "a
// b", which is not a valid name, are passed over. The rest are joined by line breaks in member
// order.
TEST_F(QueryTest, ChoicesFromTheConstantsOfAConstantClass) {
    CPrgElement* constants = AddClass(u"对齐");
    constants->AddAttribute(u"@常量类", u"整数");
    const struct {
        int kind;
        const WCHAR* name;
        bool isPublic;
    } members[] = {
        {kPrgKindConstant, u"左", true},     {kPrgKindConstant, u"私有", false},
        {kPrgKindConstant, u"//注释", true}, {kPrgKindVariable, u"变量", true},
        {kPrgKindConstant, u"a b", true},    {kPrgKindConstant, u"右", true},
    };
    for (const auto& m : members)
        AddMember(constants, 1, m.kind, m.name)->SetModifiers(m.isPublic ? PRG_MOD_PUBLIC : 0);
    CPrgElement* property = AddMember(AddClass(u"文本框"), 1, kPrgKindVariable, u"对齐方式");

    int flag = -1;
    CWString choices;
    property->GetPropertyValueDetail(constants, nullptr, &choices, &flag, nullptr);
    EXPECT_EQ(Text(choices.GetText()), u"左\n右");
    EXPECT_EQ(flag, 1);
    // Without a flag out, or with a list of its own, the constants are not offered.
    property->GetPropertyValueDetail(constants, nullptr, &choices, nullptr, nullptr);
    EXPECT_EQ(Text(choices.GetText()), u"");
    // A list on the property itself wins over the constants, and the flag goes back to 0.
    property->AddAttribute(u"@列表选择项", u"甲");
    property->GetPropertyValueDetail(constants, nullptr, &choices, &flag, nullptr);
    EXPECT_EQ(Text(choices.GetText()), u"甲");
    EXPECT_EQ(flag, 0);
}

// The search looks at the siblings before the starting element, then climbs to the parent and does
// the same, up to the method's parameters. It does not see the starting element itself, later
// declarations or class members. From 操作数 it climbs to 使用 and finds 局部 before it.
TEST_F(QueryTest, LocalNamesInScope) {
    CPrgElement* cls = AddClass(u"类");
    CPrgElement* member = AddMember(cls, 1, kPrgKindVariable, u"成员");
    CPrgElement* method = AddMember(cls, 1, kPrgKindMethod, u"方法");
    CPrgElement* parameter = AddMember(method, 0, kPrgKindVariable, u"参数");
    CPrgElement* outer = AddMember(method, 1, kPrgKindVariable, u"外层");
    CPrgElement* ifStatement = AddMember(method, 1, kPrgKindStatement, u"如果");
    // An operand of the 如果 statement, in group 0. Climbing from it leads to the statement and then
    // to what stands before that, so 局部 in the inner block stays out of reach while 外层 is found.
    CPrgElement* condition = AddMember(ifStatement, 0, kPrgKindStatement, u"条件");
    CPrgElement* deepOperand = AddMember(condition, 0, kPrgKindStatement, u"内层");
    CPrgElement* local = AddMember(ifStatement, 1, kPrgKindConstant, u"局部");
    // An earlier sibling with a matching name that must still be passed over, because only
    // variables and constants declare names.
    AddMember(ifStatement, 1, kPrgKindStatement, u"输出");
    CPrgElement* use = AddMember(ifStatement, 1, kPrgKindStatement, u"使用");
    CPrgElement* useOperand = AddMember(use, 0, kPrgKindStatement, u"操作数");
    AddMember(ifStatement, 1, kPrgKindVariable, u"之后");
    AddMember(method, 1, kPrgKindVariable, u"方法之后");

    const struct {
        const CPrgElement* from;
        const WCHAR* name;
        const CPrgElement* found;
    } cases[] = {
        {use, u"局部", local},         {use, u"外层", outer},         {use, u"参数", parameter},
        {use, u"之后", nullptr},       {use, u"方法之后", nullptr},   {use, u"成员", nullptr},
        {useOperand, u"局部", local},  {deepOperand, u"外层", outer}, {deepOperand, u"局部", nullptr},
        {ifStatement, u"外层", outer}, {local, u"外层", outer},       {outer, u"参数", parameter},
        {parameter, u"参数", nullptr}, {member, u"成员", nullptr},    {use, u"使用", nullptr},
        {use, u"输出", nullptr},  // statements are not names
    };
    // The hash goes with the name and must be taken from the same text.
    for (const auto& c : cases)
        EXPECT_EQ(c.from->FindLocalInScope(c.name, HashWideText(c.name)), c.found)
            << testing::PrintToString(Text(c.from->GetName())) << " / "
            << testing::PrintToString(Text(c.name));
}

// Each class is reported once, in the order its first flagged member appears: 接口乙 from the first
// member, 接口甲 from the third, since the second carries another flag. The later 接口乙 adds nothing,
// and neither does a member whose type has no class.
TEST_F(QueryTest, InterfaceDeclarationMembers) {
    CPrgElement* first = AddClass(u"接口甲");
    CPrgElement* second = AddClass(u"接口乙");
    CPrgElement* cls = AddClass(u"类");
    const struct {
        CPrgElement* typeClass;
        std::int64_t dimensions;
        bool flagged;
    } members[] = {
        {second, 0, true}, {first, 0, false}, {first, 0, true},
        {second, 0, true}, {first, 2, true},  {nullptr, 0, true},
    };
    for (const auto& m : members) {
        CPrgElementCompilingData* data = AttachData(AddMember(cls, 1, kPrgKindVariable, u"成员"));
        data->dataType.classElement = m.typeClass;
        data->dataType.dimensionCount = m.dimensions;
        data->flags2 = m.flagged ? PECD_INTERFACE_DECLARATION : 0x1;
    }
    // A member that was never given compiling data must be passed over without being read.
    AddMember(cls, 1, kPrgKindVariable, u"无数据");
    CMPtrArray out;
    // Filled beforehand to show that the call replaces the contents of the array and does not add
    // to them.
    out.Append(cls);
    ASSERT_EQ(cls->CollectFlaggedClassMembers(out), 2);
    EXPECT_EQ(out.GetAt(0), second);
    EXPECT_EQ(out.GetAt(1), first);
    // A class without members and an element that is not a class both give 0.
    EXPECT_EQ(first->CollectFlaggedClassMembers(out), 0);
    EXPECT_EQ(cls->GetChildGroup(1)->GetAt(0)->CollectFlaggedClassMembers(out), 0);
}

// A blank text line and a statement whose name is commented out do not count. Everything else
// does, even on an element without a name: a data type, a value, a modifier, a text line holding
// just a comment, or an attribute that is itself commented out.
TEST_F(QueryTest, BodyDeclarations) {
    const struct {
        int kind;
        const WCHAR* name;
        // A plain function pointer is enough, because a lambda without captures converts to one.
        void (*fill)(CPrgElement*);
        bool declares;
    } cases[] = {
        {kPrgKindTextLine, u"", [](CPrgElement*) {}, false},
        {kPrgKindStatement, u"//x", [](CPrgElement*) {}, false},
        {kPrgKindStatement, u"输出", [](CPrgElement*) {}, true},
        {kPrgKindTextLine, u"", [](CPrgElement* e) { e->SetLineText(u"// 说明"); }, true},
        {kPrgKindVariable, u"", [](CPrgElement* e) { e->SetDataTypeText(u"整数"); }, true},
        {kPrgKindStatement, u"", [](CPrgElement* e) { e->SetValueText(u"x"); }, true},
        {kPrgKindStatement, u"", [](CPrgElement* e) { e->SetModifiers(PRG_MOD_STATIC); }, true},
        {kPrgKindStatement, u"", [](CPrgElement* e) { e->AddAttribute(u"//@x", u""); }, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CPrgElement* method = AddMember(AddClass(u"类"), 1, kPrgKindMethod, u"方法");
        EXPECT_FALSE(method->BodyHasDeclarations());
        // A blank line goes first, so the search has to go on past an element that does not count.
        AddMember(method, 1, kPrgKindTextLine, u"");
        cases[i].fill(AddMember(method, 1, cases[i].kind, cases[i].name));
        EXPECT_EQ(method->BodyHasDeclarations(), cases[i].declares) << "case " << i;
    }
}

// A statement is flagged by the raw text type or by the reparse modifier. The search covers the
// operands at every depth shown, here down to the operand of an operand, but not the inner block.
TEST_F(QueryTest, FlaggedStatements) {
    CPrgElement* method = AddMember(AddClass(u"类"), 1, kPrgKindMethod, u"方法");
    CPrgElement* statement = AddMember(method, 1, kPrgKindStatement, u"赋值");
    CPrgElement* operand = AddMember(statement, 0, kPrgKindStatement, u"加");
    CPrgElement* leaf = AddMember(operand, 0, kPrgKindStatement, u"1");
    CPrgElement* blockStatement = AddMember(statement, 1, kPrgKindStatement, u"块内");
    EXPECT_FALSE(statement->ContainsFlaggedStatement());
    blockStatement->SetMethodType(kPrgStatementRawText);  // the block is not searched
    EXPECT_FALSE(statement->ContainsFlaggedStatement());
    leaf->SetModifiers(PRG_MOD_REPARSE);
    EXPECT_TRUE(statement->ContainsFlaggedStatement());
    // Takes the first flag away again, so that the next result can come only from the raw text
    // type on the operand.
    leaf->SetModifiers(0);
    operand->SetMethodType(kPrgStatementRawText);
    EXPECT_TRUE(statement->ContainsFlaggedStatement());
    // The query is about statements: a method answers false although it carries the modifier
    // itself and its body holds a flagged statement.
    method->SetModifiers(PRG_MOD_REPARSE);
    EXPECT_FALSE(method->ContainsFlaggedStatement());
}

namespace {

bool AcceptAll(int, int, int, std::intptr_t) { return true; }
bool RejectAll(int, int, int, std::intptr_t) { return false; }
// Accepts only when both the category worked out for the element and the row's user data arrive,
// so it checks what is passed to the test function as well as its result.
bool OnlyMemberVariables(int, int, int category, std::intptr_t userData) {
    return category == kPrgCatMemberVariable && userData == 42;
}

// Starts from a real table row so that the remaining fields hold valid values, then sets those the
// check depends on. The name index is kept in reserved4: -1 asks for no class name, other values
// point into the list of output names. The user data 42 is what OnlyMemberVariables expects.
CPrgAttrDef Row(PrgAttrApplicabilityTest test, std::int32_t kind, std::int64_t nameIndex) {
    CPrgAttrDef row = AttributeInfoTable[0];
    row.applicabilityTest = test;
    row.elementKind = kind;
    row.reserved4 = nameIndex;
    row.userData = 42;
    return row;
}

}  // namespace

// A row applies when the kind fits, the test function, if there is one, accepts, and the named
// class is the element's class or one of its bases. For a variable the walk starts at the class of
// its data type: 变量 has type 按钮, whose base has the output name Window, so index 0 applies.
TEST_F(QueryTest, AttributeApplicability) {
    CPrgElement* base = AddClass(u"基础窗口");
    // Matches the plain entry Window below: the value is read as a literal and its leading @ is
    // not part of the name compared.
    base->AddAttribute(u"@输出名", u"\"@Window\"");
    CPrgElement* derived = AddClass(u"按钮");
    derived->AddAttribute(u"@输出名", u"Button");
    AttachData(derived)->MakeDeclaration().baseClass = base;
    CPrgElement* plain = AddClass(u"普通");
    CPrgElement* variable = AddMember(derived, 1, kPrgKindVariable, u"变量");
    CPrgElement* arrayVariable = AddMember(derived, 1, kPrgKindVariable, u"数组");
    CPrgElement* untyped = AddMember(derived, 1, kPrgKindVariable, u"无数据");
    AttachData(variable)->dataType.classElement = derived;
    // Same class as the variable above but with one dimension. An array is not an object of that
    // class, so the name test fails for it.
    CPrgElementCompilingData* arrayData = AttachData(arrayVariable);
    arrayData->dataType.classElement = derived;
    arrayData->dataType.dimensionCount = 1;

    // The list deliberately holds an empty name and a null entry. Neither matches anything, and an
    // index at or past the count of 4 is rejected before it is used.
    const CLASS_OUTPUT_NAME window{u"Window"}, button{u"Button"}, empty{u""};
    const CLASS_OUTPUT_NAME* entries[] = {&window, &button, &empty, nullptr};
    const CLASS_OUTPUT_NAME_LIST names{4, entries};

    // Without a list the name index is not checked at all. With one, the walk goes only upwards:
    // the base class does not match Button, the name of the class derived from it. Only -1 means
    // that no name is asked for; -2 is out of range and does not apply.
    const struct {
        CPrgAttrDef row;
        const CPrgElement* element;
        const CLASS_OUTPUT_NAME_LIST* names;
        bool applies;
    } cases[] = {
        {Row(AcceptAll, kPrgKindMethod, -1), variable, nullptr, false},  // the kind decides
        {Row(RejectAll, kPrgKindAny, -1), variable, nullptr, false},
        {Row(OnlyMemberVariables, kPrgKindAny, -1), variable, nullptr, true},
        {Row(OnlyMemberVariables, kPrgKindAny, -1), derived, nullptr, false},
        {Row(nullptr, kPrgKindVariable, 0), variable, nullptr, true},  // no list given
        {Row(nullptr, kPrgKindAny, -1), plain, &names, true},
        {Row(nullptr, kPrgKindAny, 1), derived, &names, true},
        {Row(nullptr, kPrgKindAny, 0), derived, &names, true},  // through the base class
        {Row(nullptr, kPrgKindAny, 1), base, &names, false},
        {Row(nullptr, kPrgKindAny, 0), variable, &names, true},  // the class of its data type
        {Row(nullptr, kPrgKindAny, 0), arrayVariable, &names, false},
        {Row(nullptr, kPrgKindAny, 0), untyped, &names, false},
        {Row(nullptr, kPrgKindAny, 0), plain, &names, false},
        {Row(nullptr, kPrgKindAny, 2), derived, &names, false},  // empty name
        {Row(nullptr, kPrgKindAny, 3), derived, &names, false},  // no entry
        {Row(nullptr, kPrgKindAny, 4), derived, &names, false},  // outside the list
        {Row(nullptr, kPrgKindAny, -2), derived, &names, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(AttrDefAppliesToElement(cases[i].row, cases[i].element, cases[i].names), cases[i].applies)
            << "case " << i;

    // 按钮 and 基础窗口 now name each other as base. The name sought is on neither, so no match can stop
    // the walk early and the walk itself has to notice that it would go round for ever.
    AttachData(base)->MakeDeclaration().baseClass = derived;  // a cycle of base pointers ends the walk
    const CLASS_OUTPUT_NAME other{u"Other"};
    const CLASS_OUTPUT_NAME* otherEntries[] = {&other};
    const CLASS_OUTPUT_NAME_LIST otherNames{1, otherEntries};
    EXPECT_FALSE(AttrDefAppliesToElement(Row(nullptr, kPrgKindAny, 0), derived, &otherNames));
}
