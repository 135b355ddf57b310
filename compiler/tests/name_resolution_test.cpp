// Tests of the name look-ups: members of class chains with access and static rules, property methods by
// mode, methods of class chains and global classes with their candidate lists, methods by name and by
// path with their messages, method signatures, and the constant an initial value names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// The shared program is one package with 基, 派生 derived from it, and the unrelated 外人. It is built
// by hand without running any pass, so tests set the flags and links they need themselves. The
// pointers refer to elements in the project's documents.
class NameResolutionTest : public testing::Test {
protected:
    NameResolutionTest() {
        top = &project.NewDocument(u"示例.查找", u"a.tsq")->GetTopGroup();
        base = AddClass(top, u"基", true);
        derived = AddClass(top, u"派生", true);
        // The class chain exists only through this link; without it the look-ups from 派生 would
        // never reach the members of 基.
        DataOf(derived)->MakeDeclaration().baseClass = base;
        stranger = AddClass(top, u"外人", true);
        hidden = AddMember(base, kPrgKindVariable, u"内部", false, false);
        AddMember(base, kPrgKindConstant, u"上限", false, false);
        counter = AddMember(derived, kPrgKindVariable, u"计数", true, false);
        shared = AddMember(derived, kPrgKindVariable, u"共享", true, true);
        instanceMethod = AddMember(derived, kPrgKindMethod, u"做", true, false);
        staticMethod = AddMember(derived, kPrgKindMethod, u"静做", true, true);
    }

    CPrgElement* AddClass(CPrgElementGroup* group, const WCHAR* name, bool isPublic) {
        CPrgElement* cls = AddElement(group, kPrgKindClass, name);
        if (isPublic) cls->SetModifiers(PRG_MOD_PUBLIC);
        DataOf(cls);
        return cls;
    }
    // Members go into child group 1. A method gets no type text, but like the others it receives
    // basic type 3, which a test may overwrite afterwards. Both modifiers are set in one call, so
    // a member that is neither public nor static gets 0.
    CPrgElement* AddMember(CPrgElement* cls, int kind, const WCHAR* name, bool isPublic, bool isStatic) {
        CPrgElement* member = AddChild(cls, 1, kind, name, kind == kPrgKindMethod ? nullptr : u"整数");
        member->SetModifiers((isPublic ? PRG_MOD_PUBLIC : 0) | (isStatic ? PRG_MOD_STATIC : 0));
        DataOf(member)->dataType.basicTypeId = 3;
        return member;
    }
    // The hash has to be that of the same name, so it is computed here. The fixed false keeps the
    // access check on.
    CPrgElement* Member(const CPrgElement* accessing, const CPrgElement* searched, const WCHAR* name,
                        bool staticContext = false, int mode = 0) {
        return project.context.FindMemberInClassChain(accessing, searched, name, HashWideText(name), false,
                                                      staticContext, mode, true);
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const RecordedMessage& message : project.helper.messages) texts.push_back(message.text);
        return texts;
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement *base, *derived, *stranger, *hidden, *counter, *shared, *instanceMethod, *staticMethod;
};

TEST_F(NameResolutionTest, AMemberThatIsNotPublicIsSeenOnlyFromItsClassAndDerivedClasses) {
    EXPECT_EQ(Member(derived, derived, u"内部"), hidden);
    EXPECT_EQ(Member(base, base, u"内部"), hidden);
    EXPECT_EQ(Member(stranger, derived, u"内部"), nullptr);
    EXPECT_EQ(Member(stranger, derived, u"计数"), counter);
    // The same look-up that failed for 外人 above succeeds once the access check is switched off by
    // the true after the hash.
    EXPECT_EQ(project.context.FindMemberInClassChain(stranger, derived, u"内部", HashWideText(u"内部"), true,
                                                     false, 0, true),
              hidden);
    EXPECT_EQ(Member(derived, derived, u"做"), nullptr);  // methods are no names of values
}

TEST_F(NameResolutionTest, AStaticMethodSeesConstantsAndStaticMembersOnly) {
    // The statement is placed inside the static method, because the scope look-up takes the static
    // context from the method around it and isn't told about it by an argument.
    CPrgElement* local = AddChild(staticMethod, 1, kPrgKindStatement, u"计数");
    EXPECT_EQ(project.context.FindNameInScope(derived, local, u"计数", HashWideText(u"计数"), false, 0, true),
              nullptr);
    EXPECT_EQ(project.context.FindNameInScope(derived, local, u"上限", HashWideText(u"上限"), false, 0, true)
                  ->GetName(),
              std::u16string(u"上限"));
    EXPECT_EQ(project.context.FindNameInScope(derived, local, u"共享", HashWideText(u"共享"), false, 0, true),
              shared);
    // The same name is found from an instance method, so it was the static method around the first
    // statement that hid 计数.
    CPrgElement* inInstance = AddChild(instanceMethod, 1, kPrgKindStatement, u"计数");
    EXPECT_EQ(
        project.context.FindNameInScope(derived, inInstance, u"计数", HashWideText(u"计数"), false, 0, true),
        counter);
}

TEST_F(NameResolutionTest, PropertyMethodsAreFoundByTheirDirectionAndTheMode) {
    // Reader and writer share one name, so only their property flags can tell them apart.
    CPrgElement* reader = AddMember(derived, kPrgKindMethod, u"值", true, false);
    DataOf(reader)->flags |= PECD_PROPERTY_GETTER;
    CPrgElement* writer = AddMember(derived, kPrgKindMethod, u"值", true, false);
    DataOf(writer)->flags |= PECD_PROPERTY_SETTER;
    CPrgElement* staticReader = AddMember(derived, kPrgKindMethod, u"总", true, true);
    DataOf(staticReader)->flags |= PECD_PROPERTY_GETTER;
    struct Row {
        const WCHAR* name;
        int mode;
        CPrgElement* found;
    };
    // Mode 0 takes the reader, modes 1 and 2 the writer. They part where a property has only a
    // reader: for 总, mode 1 falls back to the reader while mode 2 finds nothing.
    const Row rows[] = {
        {u"值", 0, reader},       {u"值", 1, writer},       {u"值", 2, writer},
        {u"总", 0, staticReader}, {u"总", 1, staticReader}, {u"总", 2, nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Member(derived, derived, row.name, false, row.mode), row.found) << row.mode;
}

TEST_F(NameResolutionTest, MethodsOfTheChainComeBeforeGlobalMethodsAndSamePackageBeforeOthers) {
    // Makes a global class with one public static method of the common name and returns the
    // method, so that results can be compared with it directly.
    const auto globalClass = [&](CPrgElementGroup* group, const WCHAR* name, bool isPublic) {
        CPrgElement* cls = AddClass(group, name, isPublic);
        DataOf(cls)->flags |= PECD_GLOBAL_CLASS;
        return AddMember(cls, kPrgKindMethod, u"打印", true, true);
    };
    // This class is not public, yet its method is the first result below: within one package a
    // global class needs no public modifier.
    CPrgElement* first = globalClass(top, u"工具一", false);
    CPrgElement* second = globalClass(top, u"工具二", true);
    CPrgElementGroup* other = &project.NewDocument(u"示例.别处", u"b.tsq")->GetTopGroup();
    CPrgElement* elsewhere = globalClass(other, u"工具三", true);
    globalClass(other, u"工具四", false);
    // The package is the first top-level element of a document, before the classes that were
    // added.
    CPrgElement* package = top->GetAt(0);
    const std::uint32_t hash = HashWideText(u"打印");
    CPrgCompileContext& context = project.context;

    CMPtrArray candidates;
    // Both global classes of the package are listed. 工具三 in the other package is public too but is
    // left out, because the caller's own package already had matches.
    EXPECT_EQ(context.FindMethod(package, derived, derived, u"打印", hash, false, false, true, &candidates),
              first);
    ASSERT_EQ(candidates.GetCount(), 2);
    EXPECT_EQ(candidates.GetAt(1), second);
    // With global classes switched off nothing is found, as no class of the chain has a 打印 yet.
    EXPECT_EQ(context.FindMethod(package, derived, derived, u"打印", hash, false, false, false, nullptr),
              nullptr);

    CMPtrArray fromElsewhere;
    EXPECT_EQ(context.FindMethod(other->GetAt(0), derived, derived, u"打印", hash, false, false, true,
                                 &fromElsewhere),
              elsewhere);
    EXPECT_EQ(fromElsewhere.GetCount(), 2);  // its own two; the first package is not looked at
    CMPtrArray noPackage;
    context.FindMethod(nullptr, derived, derived, u"打印", hash, false, false, true, &noPackage);
    // Without a package no class counts as being in the same one, so the two classes that aren't
    // public drop out and 工具二 and 工具三 remain.
    EXPECT_EQ(noPackage.GetCount(), 2);  // only public global classes

    // Added only now, since a match in the chain would have hidden the global classes from all the
    // look-ups above. It sits in the base class and still wins, as the only candidate.
    CPrgElement* own = AddMember(base, kPrgKindMethod, u"打印", true, false);
    CMPtrArray chain;
    EXPECT_EQ(context.FindMethod(package, derived, derived, u"打印", hash, false, false, true, &chain), own);
    EXPECT_EQ(chain.GetCount(), 1);
    // The second flag after the hash asks for static methods only. The one in the chain is an
    // instance method and global classes are off, so nothing is left.
    EXPECT_EQ(context.FindMethod(package, derived, derived, u"打印", hash, false, true, false, nullptr),
              nullptr);
}

TEST_F(NameResolutionTest, AMethodByNameReportsWhatItCannotDecide) {
    // One statement serves all the look-ups and is renamed between them. Messages are not cleared
    // in between, so the order of the calls is the order of the expected texts.
    CPrgElement* call = AddChild(instanceMethod, 1, kPrgKindStatement, u"无此方法");
    EXPECT_EQ(project.context.FindMethodByName(call, nullptr, false), nullptr);
    call->SetName(u"静做");
    EXPECT_EQ(project.context.FindMethodByName(call, nullptr, false), staticMethod);
    call->SetName(u"做");
    EXPECT_EQ(project.context.FindMethodByName(call, derived, true), nullptr);  // static access only
    // From here on 做 is the constructor of 派生. It can be found, since static access is no longer
    // asked for, but it is refused with a different message.
    DataOf(derived)->MakeDeclaration().constructor = instanceMethod;
    EXPECT_EQ(project.context.FindMethodByName(call, derived, false), nullptr);
    // Two global classes with the same method make the name ambiguous. The look-up returns null
    // and doesn't pick the first; it reports a heading and one line for each candidate.
    for (const WCHAR* name : {u"工具一", u"工具二"}) {
        CPrgElement* cls = AddClass(top, name, true);
        DataOf(cls)->flags |= PECD_GLOBAL_CLASS;
        AddMember(cls, kPrgKindMethod, u"打印", true, true);
    }
    call->SetName(u"打印");
    EXPECT_EQ(project.context.FindMethodByName(call, nullptr, false), nullptr);
    // The successful look-up of 静做 adds nothing. The three failures after it add one, one and
    // three texts, which with the first makes six.
    const std::vector<std::u16string> expected = {
        u"没有找到所指定的方法名称\"无此方法\"",
        u"没有找到所指定的方法名称\"做\"",
        u"类的\"类_初始化\"或\"类_清理\"方法不能被直接调用",
        u"找到了多个名为\"打印\"的匹配方法,具体见下:",
        u"  --> 1. 方法定义成员\"打印\"",
        u"  --> 2. 方法定义成员\"打印\"",
    };
    EXPECT_EQ(Messages(), expected);
}

TEST_F(NameResolutionTest, AMethodByPathNamesItsClassBeforeTheLastPoint) {
    CPrgElement* package = top->GetAt(0);
    // The last point divides the path: the class is 示例.查找.派生 and the method 做. A path without a
    // point, as in the next call, is looked up in the class that was passed in.
    EXPECT_EQ(project.context.FindMethodByPath(package, stranger, u"示例.查找.派生.做", false, stranger),
              instanceMethod);
    EXPECT_EQ(project.context.FindMethodByPath(package, derived, u"静做", false, stranger), staticMethod);
    EXPECT_EQ(project.context.FindMethodByPath(package, stranger, u"派生.无", false, stranger), nullptr);
    EXPECT_EQ(project.context.FindMethodByPath(package, stranger, u"", false, stranger), nullptr);
    // Stops the test if there is no message, since back() on an empty vector is undefined. The
    // last message is still the one for 派生.无, so the empty path after it failed without a message
    // of its own.
    ASSERT_FALSE(project.helper.messages.empty());
    EXPECT_EQ(project.helper.messages.back().text, u"未找到所指定的类方法\"派生.无\"");
}

TEST_F(NameResolutionTest, SignaturesCompareReturnAndParameterTypes) {
    // Builds a method of 外人 from a return type and a list of parameter types. The return type
    // replaces the one AddMember set, and the parameters go into child group 0, not into the group
    // of the body.
    const auto method = [&](const WCHAR* name, int returnType, std::vector<int> parameters) {
        CPrgElement* m = AddMember(stranger, kPrgKindMethod, name, true, false);
        DataOf(m)->dataType.basicTypeId = returnType;
        for (int type : parameters)
            DataOf(AddChild(m, 0, kPrgKindVariable, u"p"))->dataType.basicTypeId = type;
        return m;
    };
    CPrgElement* a = method(u"a", 3, {3, 9});
    // Method names differ in every pair and don't count. The rows after this one change one thing
    // each: the return type, the second parameter's type, and the number of parameters.
    EXPECT_TRUE(HaveSameSignature(a, method(u"b", 3, {3, 9})));
    EXPECT_FALSE(HaveSameSignature(a, method(u"c", 5, {3, 9})));
    EXPECT_FALSE(HaveSameSignature(a, method(u"d", 3, {3, 3})));
    EXPECT_FALSE(HaveSameSignature(a, method(u"e", 3, {3})));
}

TEST_F(NameResolutionTest, AConstantIsFoundByItsNameAmongManyMembersAndInANamedClass) {
    // The temporary string lives until the end of the whole call, so its text stays valid while
    // AddMember uses it.
    for (int i = 0; i < 50; ++i)
        AddMember(stranger, kPrgKindVariable, CWString().Format(u"v%d", i).GetText(), true, false);
    CPrgElement* last = AddMember(stranger, kPrgKindConstant, u"最后", false, false);
    CPrgElement* variable = stranger->GetChildGroupIfAny(1)->GetAt(0);
    // The constant is not public but belongs to the same class as the variable, so it is visible.
    // The next look-up finds v7, which shows that variables are returned as well as constants.
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"最后"), last);
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"v7")->GetName(), std::u16string(u"v7"));
    // With a class in front of the point the search moves to that class and its access rule
    // applies: the public 计数 is found, while 内部, inherited from 基 and not public, is not.
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"派生.计数"), counter);
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"派生.内部"), nullptr);  // not public
    // A text with a blank in it is no name, so the look-up ends with null.
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"a b"), nullptr);
    // A member added after the class was indexed is found too.
    CPrgElement* late = AddMember(stranger, kPrgKindConstant, u"后加", false, false);
    EXPECT_EQ(project.context.FindConstantForValue(variable, u"后加"), late);
}

}  // namespace
