// The previous sibling, built-in statements by table row, outline icons and outline names.
#include <gtest/gtest.h>

#include <string>

#include "base/lang_table.h"
#include "model/prg_doc_data.h"

namespace {

// Builds small element trees in an empty text document and checks what an editor asks of them: the
// sibling before an element, whether a statement is a given built-in, its outline icon and whether
// a name may stand in the outline. Elements are appended one by one, so their order in a group is
// the order of the calls. Keywords are taken from the language table by row, which ties the row
// numbers used here to the table's order.
class EditorHelpersTest : public testing::Test {
protected:
    // Inserting at the current count appends. The element belongs to the group it was inserted in;
    // the pointer is only for further setup.
    CPrgElement* Add(CPrgElementGroup& group, int kind, const WCHAR* name) {
        CPrgElement* e = group.InsertNewElement(kind, group.GetCount());
        e->SetName(name);
        return e;
    }

    CPrgDocData doc{kPrgDocKindText};
    // Refers into doc, so it must be declared after it: members are initialised in order of
    // declaration.
    CPrgElementGroup& top = doc.GetTopGroup();
};

// Rows of KeywordInfoTable. The first is checked against its word before use; the second serves as
// a row that must not match.
constexpr int kIf = 44, kElse = 45;

}  // namespace

TEST_F(EditorHelpersTest, PrevSibling) {
    CPrgElement* cls = Add(top, kPrgKindClass, u"类");
    CPrgElement* a = Add(*cls->GetChildGroup(1), kPrgKindMethod, u"甲");
    CPrgElement* b = Add(*cls->GetChildGroup(1), kPrgKindMethod, u"乙");
    // The first member has no previous sibling, and the answer is null rather than the class above
    // it.
    EXPECT_EQ(a->GetPrevSibling(), nullptr);
    EXPECT_EQ(b->GetPrevSibling(), a);
}

TEST_F(EditorHelpersTest, BuiltinStatement) {
    // The macro takes no 16-bit strings, so both are compared as bytes. That works because neither
    // character has a zero byte (U+5982, U+679C), so the comparison runs to the terminator.
    ASSERT_STREQ(reinterpret_cast<const char*>(KeywordInfoTable[kIf].name),
                 reinterpret_cast<const char*>(u"如果"));
    CPrgElement* method = Add(top, kPrgKindMethod, u"方法");
    CPrgElementGroup& body = *method->GetChildGroup(1);
    CPrgElement* parsed = Add(body, kPrgKindStatement, u"如果");
    EXPECT_TRUE(parsed->IsBuiltinStatement(kIf));
    EXPECT_FALSE(parsed->IsBuiltinStatement(kElse));

    // In raw text the keyword must be a whole word: leading spaces are skipped, and a space, a
    // bracket or the end may follow. A further letter or digit, as in 如果甲 or 如果1, makes it another
    // word.
    const struct {
        const WCHAR* text;
        bool isIf;
    } raw[] = {{u"  如果 (甲)", true}, {u"如果(甲)", true}, {u"如果甲", false}, {u"如果1", false},
               {u"如", false},         {u"如果", true}};
    for (const auto& c : raw) {
        // The name stays empty, so a match can come only from the value text.
        CPrgElement* s = Add(body, kPrgKindStatement, u"");
        s->SetMethodType(kPrgStatementRawText);
        s->SetValueText(c.text);
        EXPECT_EQ(s->IsBuiltinStatement(kIf), c.isIf) << static_cast<int>(c.isIf);
    }
    CPrgElement* comment = Add(body, kPrgKindTextLine, u"");
    comment->SetLineText(u"如果");
    EXPECT_FALSE(comment->IsBuiltinStatement(kIf));
    // A row outside the table must answer false, not be used as an index.
    EXPECT_FALSE(parsed->IsBuiltinStatement(-1));
}

TEST_F(EditorHelpersTest, OutlineIcons) {
    CPrgElement* cls = Add(top, kPrgKindClass, u"类");
    CPrgElement* global = Add(top, kPrgKindClass, u"全局");
    global->AddAttribute(u"@全局类", u"真");
    global->SetModifiers(PRG_MOD_PUBLIC);
    CPrgElementGroup& members = *cls->GetChildGroup(1);
    CPrgElement* constant = Add(members, kPrgKindConstant, u"常");
    CPrgElement* staticVar = Add(members, kPrgKindVariable, u"静");
    staticVar->SetModifiers(PRG_MOD_STATIC | PRG_MOD_PUBLIC);
    CPrgElement* method = Add(members, kPrgKindMethod, u"法");
    CPrgElement* getter = Add(members, kPrgKindMethod, u"读");
    getter->SetMethodType(kPrgMethodPropertyGetter);
    getter->SetModifiers(PRG_MOD_PUBLIC);
    CPrgElement* receiver = Add(members, kPrgKindMethod, u"收");
    receiver->SetMethodType(kPrgMethodEventReceiver);
    CPrgElement* staticMethod = Add(members, kPrgKindMethod, u"静法");
    staticMethod->SetModifiers(PRG_MOD_STATIC);
    CPrgElement* param = Add(*method->GetChildGroup(0), kPrgKindVariable, u"参");
    CPrgElement* local = Add(*method->GetChildGroup(1), kPrgKindVariable, u"局");
    // Same kind as the member constant and also without modifiers, yet icon 2 instead of 13: the
    // place decides. Parameters and locals, in contrast, share icon 8.
    CPrgElement* localConst = Add(*method->GetChildGroup(1), kPrgKindConstant, u"局常");
    CPrgElement* statement = Add(*method->GetChildGroup(1), kPrgKindStatement, u"返回");
    CPrgElement* package = Add(top, kPrgKindPackage, u"包");

    // The statement's -1 means that it has no icon.
    const struct {
        CPrgElement* element;
        int icon;
    } cases[] = {{cls, 11},         {global, 1},      {constant, 13},   {staticVar, 7},
                 {method, 21},      {getter, 3},      {receiver, 17},   {staticMethod, 20},
                 {param, 8},        {local, 8},       {localConst, 2},  {statement, -1},
                 {package, 22}};
    for (const auto& c : cases) EXPECT_EQ(c.element->GetOutlineIconIndex(), c.icon) << c.element->GetId();
}

// No word of the language's table passes as an outline name, whatever kind of declaration carries it,
// while names that only begin or end with a word, or share a unit with one, do.
TEST_F(EditorHelpersTest, OutlineNamesRefuseEveryWordOfTheLanguage) {
    CPrgElement* package = Add(top, kPrgKindPackage, u"包");
    CPrgElement* cls = Add(top, kPrgKindClass, u"类甲");
    CPrgElement* member = Add(*cls->GetChildGroup(1), kPrgKindVariable, u"变量甲");
    const std::u16string nearWords[] = {u"整数甲",  u"甲如果", u"如",
                                        u"Integer", u"a",      std::u16string(64, u'长')};
    // The same names are tried on a package, a class and a member, since the answer must not
    // depend on the kind.
    for (const CPrgElement* e : {package, cls, member}) {
        for (int id = 0; id < kLangTableSize; ++id)
            EXPECT_FALSE(e->IsValidOutlineName(KeywordInfoTable[id].name)) << id << " kind " << e->GetKind();
        for (const std::u16string& name : nearWords)
            EXPECT_TRUE(e->IsValidOutlineName(name.c_str())) << e->GetKind();
    }
    // The element's own name goes through its kept hash.
    for (int id = 0; id < kLangTableSize; ++id) {
        member->SetName(KeywordInfoTable[id].name);
        // A refused name comes back as an empty string, not null, so its first unit can be read
        // directly.
        EXPECT_EQ(member->GetOutlineName()[0], u'\0') << id;
    }
}
