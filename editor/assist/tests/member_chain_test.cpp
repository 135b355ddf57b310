// The member chain read backwards from the caret, and its resolution over the project's documents:
// marks, arguments and the cast form; calls, subscripts, statics, locals, keywords and value contexts;
// exact resolution; long chains.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/assist/member_chain.h"
#include "editor/assist/member_chain_resolver.h"
#include "editor/assist/tests/assist_fixture.h"
#include "plugin_api/input_method_comparator.h"

namespace {

// Parses a typed text into a chain and resolves it in a given context. The single resolver member
// is reused, so its results describe the latest Resolve only.
class EditorCandidates : public AssistProject {
protected:
    // Resolves the text as typed at the end of the context's line: with the comparator (limit 128) or
    // exactly (limit 1).
    MemberChainResolver& Resolve(CPrgElement* context, const std::u16string& text, bool exact = false,
                                 int kind = kChainStatementLine) {
        // The whole resolver is replaced, so no chain, result or setting of the previous question
        // reaches this one. The returned reference names the same member each time; a caller that
        // needs two results at once has to copy the first.
        resolver = MemberChainResolver{};
        resolver.context = context;
        resolver.contextKind = kind;
        resolver.group = &group;
        // Without a comparator the resolver compares names exactly, and a limit of 1 fits that,
        // since one match answers the question.
        resolver.comparator = exact ? nullptr : comparator.get();
        resolver.limit = exact ? 1 : kCompletionLimit;
        // An empty text has no last character to hand to the parser, so the chain is built by
        // hand: one empty segment that is not a call. The parser leaves the same empty segment
        // after a trailing dot.
        if (text.empty()) {
            resolver.chain.segments.emplace_back();
            resolver.chain.arguments.emplace_back();
        } else {
            // The second pointer is the last character itself, not one past the end, because the
            // chain is read backwards from there.
            EXPECT_TRUE(ParseMemberChain(text.c_str(), text.c_str() + text.size() - 1, resolver.chain));
        }
        resolver.Resolve();
        return resolver;
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        // A match without an element is a keyword, and its key indexes KeywordInfoTable; Match
        // reads names by the same rule.
        for (const ChainMatch& m : resolver.results)
            names.push_back(m.element ? m.element->GetName() : KeywordInfoTable[m.key].name);
        return names;
    }
    // The pointer leads into the results, so it is good only until the next Resolve. It is null
    // when the name is absent, so tests check that first where absence is a likely failure.
    const ChainMatch* Match(const std::u16string& name) const {
        for (const ChainMatch& m : resolver.results)
            if ((m.element ? m.element->GetName() : KeywordInfoTable[m.key].name) == name) return &m;
        return nullptr;
    }

    MemberChainResolver resolver;
};

TEST_F(EditorCandidates, ParsesChainsBackwards) {
    // A segment's leading marks tell how it was used: ( for a call, [ for a subscript, and ([ for
    // a call whose result is subscripted. Two subscripts in a row still give a single [.
    const struct {
        const char16_t* text;
        bool ok;
        // Arguments are kept in reduced form. In x, 1 + 2, a.b the middle one is not a plain chain
        // and becomes empty, giving x,,a.b. For ("a,)", (1, 2)) only the separating comma remains:
        // the comma and parenthesis inside the string and the comma inside the inner parentheses
        // do not count.
        std::vector<std::u16string> segments;
        std::vector<const char16_t*> arguments;  // null: not a call
        bool parenthesis, cast;
    } cases[] = {
        {u"甲.乙", true, {u"甲", u"乙"}, {nullptr, nullptr}, false, false},
        {u"甲.乙(x, 1 + 2, a.b).丙", true, {u"甲", u"(乙", u"丙"}, {nullptr, u"x,,a.b", nullptr}, false, false},
        {u"甲[1][2].乙", true, {u"[甲", u"乙"}, {nullptr, nullptr}, false, false},
        {u"甲(\"a,)\", (1, 2))[0].", true, {u"([甲", u""}, {u",", nullptr}, false, false},
        {u"x = (包.类).成", true, {u"包", u"类", u"成"}, {nullptr, nullptr, nullptr}, false, true},
        {u"如果 (整", true, {u"整"}, {nullptr}, true, false},
        {u"(整数).", false, {}, {}, false, false},  // a keyword in parentheses is no cast
        {u"f(\"甲.乙", false, {}, {}, false, false},  // inside an open string
        {u"1 + ", false, {}, {}, false, false},
        {u"a.)", false, {}, {}, false, false},
    };
    for (const auto& c : cases) {
        const std::u16string text(c.text);
        MemberChain chain;
        EXPECT_EQ(ParseMemberChain(text.c_str(), text.c_str() + text.size() - 1, chain), c.ok) << int(text.size());
        // The output of a failed parse is not compared, so those cases leave their expected lists
        // empty.
        if (!c.ok) continue;
        EXPECT_EQ(chain.segments, c.segments);
        // The sizes must agree before the loop indexes both lists; a mismatch ends the test here.
        ASSERT_EQ(chain.arguments.size(), c.arguments.size());
        for (std::size_t i = 0; i < c.arguments.size(); ++i) {
            EXPECT_EQ(chain.arguments[i].has_value(), c.arguments[i] != nullptr);
            if (c.arguments[i] && chain.arguments[i]) EXPECT_EQ(*chain.arguments[i], c.arguments[i]);
        }
        EXPECT_EQ(chain.precededByParenthesis, c.parenthesis);
        EXPECT_EQ(chain.castForm, c.cast);
    }
}

TEST_F(EditorCandidates, CallsAndSubscriptsMatchOnlyTheirKindOfMember) {
    CPrgElement* line = Statement();
    // 取子 is declared in 基 and returns 子, so the call passes through the inherited method and
    // reaches 子值.
    Resolve(line, u"局甲.取子().子值", true);
    ASSERT_EQ(resolver.results.size(), 1u);
    EXPECT_EQ(resolver.results[0].element, Find(u"子值", kPrgKindVariable));
    Resolve(line, u"局甲.取子.子值", true);  // a method is only taken when it is called
    EXPECT_TRUE(resolver.results.empty());
    // 列 has the type 子[]. With a subscript the chain goes on with the element type 子; without one
    // the array itself has no 子值 to offer.
    Resolve(line, u"局甲.列[0].子值", true);  // an array only through a subscript
    EXPECT_EQ(resolver.results.size(), 1u);
    Resolve(line, u"局甲.列.子值", true);
    EXPECT_TRUE(resolver.results.empty());
}

TEST_F(EditorCandidates, ATrailingDotListsEveryMemberButKeywordNames) {
    Resolve(Statement(), u"局甲.");
    const std::vector<std::u16string> names = Names();
    // The list mixes members of 子 with inherited ones, and includes 私值 although it carries no 公开
    // mark.
    for (const char16_t* name : {u"子值", u"子常", u"列", u"静方", u"造", u"重写", u"基值", u"私值", u"取子"})
        EXPECT_TRUE(Has(names, name)) << int(names.size());
    EXPECT_FALSE(Has(names, u"整数"));  // a member named like a keyword
    EXPECT_EQ(Match(u"子值")->rank, kRankMember);
    // Rank grows by one for a member of the base class, so 基值 stands after the class's own 子值.
    EXPECT_EQ(Match(u"基值")->rank, kRankMember + 1);
}

TEST_F(EditorCandidates, AClassNameListsStaticsAndTheCastFormInstanceMembers) {
    // The same class gives opposite lists: its bare name stands for the class and offers statics
    // and constants, while (子) stands for an object of it and offers 子值 and the inherited 基值.
    Resolve(Statement(), u"子.");
    std::vector<std::u16string> names = Names();
    EXPECT_TRUE(Has(names, u"静方"));
    EXPECT_TRUE(Has(names, u"子常"));
    EXPECT_FALSE(Has(names, u"子值"));
    // The match records that it was reached through a class name.
    EXPECT_EQ(Match(u"静方")->qualified, 1);
    Resolve(Statement(), u"x = (子).");
    names = Names();
    EXPECT_TRUE(Has(names, u"子值"));
    EXPECT_TRUE(Has(names, u"基值"));
    // The cast may name its class by a package path. The final 子 is the typed beginning of the
    // member, not the class again.
    Resolve(Statement(), u"x = (主.子).子");
    EXPECT_TRUE(Has(Names(), u"子值"));
}

TEST_F(EditorCandidates, AStaticMethodHasNeitherObjectWordNorInstanceMembers) {
    Resolve(Statement(true), u"b");  // 本对象 and 父对象 read "b..." and "f..."
    EXPECT_FALSE(Has(Names(), u"本对象"));
    Resolve(Statement(), u"b");
    EXPECT_TRUE(Has(Names(), u"本对象"));
    // Both 子常 and 子值 fit z, so the difference between them comes from the static context and not
    // from the matching.
    Resolve(Statement(true), u"z");
    std::vector<std::u16string> names = Names();
    EXPECT_TRUE(Has(names, u"子常"));
    EXPECT_FALSE(Has(names, u"子值"));
    // Even when typed out in full, 本对象 leads nowhere in a static method.
    Resolve(Statement(true), u"本对象.");
    EXPECT_TRUE(resolver.results.empty());
    // The caret is in 用户, whose base class is 子, so 父对象 gives access to 子值.
    Resolve(Statement(), u"父对象.子");
    EXPECT_TRUE(Has(Names(), u"子值"));
}

TEST_F(EditorCandidates, TypeKeywordsFollowOnlyAParenthesis) {
    // The same typed 整 is asked twice, once after an open parenthesis and once at the start of the
    // line; only the parenthesis lets the type keyword in.
    Resolve(Statement(), u"如果 (整");
    EXPECT_TRUE(Has(Names(), u"整数"));
    Resolve(Statement(), u"整");
    EXPECT_FALSE(Has(Names(), u"整数"));
    Resolve(Statement(), u"mbl");  // template types come either way
    EXPECT_TRUE(Has(Names(), u"模板类型1"));
    Resolve(Statement(), u"ru");  // 如果 from its pinyin, a statement keyword
    EXPECT_TRUE(Has(Names(), u"如果"));
}

// 局甲 and 局常 stand above the caret in the same body and are visible. 内 belongs to the block of an
// 如果 that has already closed, and 后 is declared after the caret's line, so neither may appear.
TEST_F(EditorCandidates, LocalsAboveTheCaretInEnclosingBlocksOnly) {
    Resolve(Statement(), u"");
    Resolve(Statement(), u"j");
    std::vector<std::u16string> names = Names();
    EXPECT_TRUE(Has(names, u"局甲"));
    EXPECT_TRUE(Has(names, u"局常"));
    Resolve(Statement(), u"内");  // in a sibling block
    EXPECT_FALSE(Has(Names(), u"内"));
    Resolve(Statement(), u"后");  // below the caret
    EXPECT_FALSE(Has(Names(), u"后"));
    Resolve(Statement(), u"参");
    ASSERT_NE(Match(u"参"), nullptr);
    // A parameter ranks one step after a local variable, which has kRankLocal itself.
    EXPECT_EQ(Match(u"参")->rank, kRankLocal + 1);
    Resolve(Statement(), u"局");
    EXPECT_EQ(Match(u"局甲")->rank, kRankLocal);
}

TEST_F(EditorCandidates, ValueCellsGetOnlyPackagesClassesAndConstants) {
    Resolve(Find(u"成员", kPrgKindVariable), u"", false, kChainValueCell);
    // Without this check an empty result would pass the loop below unnoticed.
    ASSERT_FALSE(resolver.results.empty());
    for (const ChainMatch& m : resolver.results) {
        // A null element means a keyword, and the next line would read through it, so the test
        // stops here.
        ASSERT_NE(m.element, nullptr) << "a keyword";
        const int kind = m.element->GetKind();
        EXPECT_TRUE(kind == kPrgKindPackage || kind == kPrgKindClass || kind == kPrgKindConstant) << kind;
    }
    EXPECT_TRUE(Has(Names(), u"子常"));
}

TEST_F(EditorCandidates, PackagesAndGlobalClassStatics) {
    Resolve(Statement(), u"包甲.包乙.");
    EXPECT_TRUE(Has(Names(), u"乙类"));
    EXPECT_FALSE(Has(Names(), u"私类"));  // private to its package
    // The typed b fits the second part of the path, but the match is the package element, whose
    // name is the whole 包甲.包乙.
    Resolve(Statement(), u"包甲.b");
    EXPECT_TRUE(Has(Names(), u"包甲.包乙"));
    Resolve(Statement(), u"qh");  // 求和 without its class
    ASSERT_NE(Match(u"求和"), nullptr);
    EXPECT_EQ(Match(u"求和")->rank, kRankGlobalStatic);
    // The chain starts at a global class's static in the library and continues in the program,
    // since 造子 returns 主.子; 子值 is found only if types are followed across documents.
    Resolve(Statement(), u"造子().子值", true);
    ASSERT_EQ(resolver.results.size(), 1u);
}

TEST_F(EditorCandidates, TypesComeFromDataTypeArgumentsAndTemplateImplementations) {
    // 造 declares that its parameter takes a data type and that its return type depends on an
    // argument, so the call's type is the class passed in: 基 has 基值, while 中国人 has no such member.
    Resolve(Statement(), u"子.造(基).基");
    EXPECT_TRUE(Has(Names(), u"基值"));
    Resolve(Statement(), u"子.造(中国人).基");
    EXPECT_FALSE(Has(Names(), u"基值"));
    // 取 returns 模板类型1 and is inherited from 容器. 子容器 names 子 as the implementation, so the call
    // gives 子 and 子值 is found.
    Resolve(Statement(), u"(子容器).取().子值", true);
    EXPECT_EQ(resolver.results.size(), 1u);
}

TEST_F(EditorCandidates, ExactResolutionFollowsRenames) {
    CPrgElement* member = Find(u"子值", kPrgKindVariable);
    Resolve(Statement(), u"局甲.子值", true);
    ASSERT_EQ(resolver.results.size(), 1u);
    // The element stays the same while its name changes. The old text must stop matching at once,
    // and the new one must lead to the same pointer.
    member->SetName(u"子数");
    Resolve(Statement(), u"局甲.子值", true);
    EXPECT_TRUE(resolver.results.empty());
    Resolve(Statement(), u"局甲.子数", true);
    ASSERT_EQ(resolver.results.size(), 1u);
    EXPECT_EQ(resolver.results[0].element, member);
}

// A comparator that takes only the typed name itself: with it the resolver walks every document as
// completion does, so its first match is what the walk finds first.
class SameNameComparator : public CInputMethodComparator {
public:
    // Keeps its own copy of the input, with null taken as an empty text, because MatchChar is
    // called later.
    bool SetInputText(const WCHAR* input) override {
        m_input = input ? input : u"";
        return true;
    }
    bool MatchChar(const WCHAR* name, int* score) override {
        *score = 0;
        return m_input == name;
    }

private:
    std::u16string m_input;
};

TEST_F(EditorCandidates, ExactResolutionEqualsTheWalkAfterEdits) {
    // Several names, such as 求积, 美国人 and 新类, do not exist until a later step. Until then they
    // check that both ways agree on finding nothing.
    const std::u16string texts[] = {u"求和",   u"造子().子值", u"中国人", u"子",     u"子.比",   u"工具",
                                    u"颜色.红", u"局甲.子值",   u"乙类",   u"私类",   u"画",      u"比",
                                    u"包甲.包乙.乙类", u"求积", u"美国人", u"新类", u"子.新方"};
    SameNameComparator same;
    const auto expectSame = [&](const char* step) {
        for (const std::u16string& text : texts) {
            Resolve(Statement(), text, true);
            // A copy, because the next Resolve overwrites the resolver's results.
            const std::vector<ChainMatch> exact = resolver.results;
            // Sets up the same question again with limit 1; the comparator is then swapped in by
            // hand and the resolver run once more, which sends it over the documents.
            Resolve(Statement(), text, true);
            resolver.comparator = &same;
            resolver.Resolve();
            // The walk may return several matches where the exact way gives one, so its count is
            // capped at 1 before comparing.
            ASSERT_EQ(exact.size(), std::min<std::size_t>(resolver.results.size(), 1)) << step << " " << Utf8(text.c_str());
            if (exact.empty()) continue;
            EXPECT_EQ(exact[0].element, resolver.results[0].element) << step << " " << Utf8(text.c_str());
            EXPECT_EQ(exact[0].key, resolver.results[0].key) << step << " " << Utf8(text.c_str());
            EXPECT_EQ(exact[0].qualified, resolver.results[0].qualified) << step << " " << Utf8(text.c_str());
        }
    };
    expectSame("as loaded");
    // Elements are renamed in both documents, so the old names 求和 and 中国人 must fail and 求积 and 美国人
    // succeed, in both ways alike.
    Find(library, u"求和", kPrgKindMethod)->SetName(u"求积");
    Find(u"中国人", kPrgKindClass)->SetName(u"美国人");
    expectSame("renamed");
    // A class added in front of the others, and a static method added to a class.
    CPrgElement* cls = library.GetTopGroup().InsertNewElement(kPrgKindClass, 1);
    cls->SetName(u"新类");
    cls->SetModifiers(PRG_MOD_PUBLIC);
    CPrgElement* added = Find(u"子", kPrgKindClass)->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    added->SetName(u"新方");
    added->SetModifiers(PRG_MOD_STATIC | PRG_MOD_PUBLIC);
    expectSame("added");
    // Agreement would also hold if both ways found nothing, so the new class and the renamed
    // method are checked for being found at all.
    Resolve(Statement(), u"新类", true);
    EXPECT_EQ(resolver.results.size(), 1u);
    Resolve(Statement(), u"求积", true);
    ASSERT_EQ(resolver.results.size(), 1u);
    EXPECT_EQ(resolver.results[0].element, Find(library, u"求积", kPrgKindMethod));
}

// The statics of global classes are offered from a list kept across questions: every way of changing a
// class's attributes must show in the next question, and a class of the same name in another document
// must not stand in for the one edited.
TEST_F(EditorCandidates, GlobalStaticsFollowTheClassAttributesBetweenQuestions) {
    CPrgElement* tool = Find(library, u"工具", kPrgKindClass);
    // Looked up anew at each use, since the steps clear, remove and add the record; a pointer kept
    // from the start could outlive it.
    const auto globalRecord = [&] { return tool->FindAttribute(u"@全局类", HashWideText(u"@全局类")); };
    // The steps build on one another and cannot be reordered. A cleared record has no name to find
    // it by, so it is renamed through row 0. Naming it @全局类 again without writing a value already
    // counts as true. After all records are removed, @全局类 returns as row 0 and the template base
    // becomes row 1, the row renamed later.
    const struct {
        const char* step;
        std::function<void()> edit;
        bool offered;
    } steps[] = {
        {"as loaded", [] {}, true},
        {"value typed false", [&] { WriteCellText(*tool, kCellAttributeValue, 0, u"假"); }, false},
        {"value set true", [&] { globalRecord()->SetValue(u"真"); }, true},
        {"quoted value", [&] { globalRecord()->SetValueQuoted(u"假"); }, false},
        {"record cleared", [&] { globalRecord()->Clear(); }, false},
        {"record renamed back", [&] { WriteCellText(*tool, kCellAttributeName, 0, u"@全局类"); }, true},
        {"records removed", [&] { tool->RemoveAttributes(0, tool->GetAttributeCount()); }, false},
        {"record added", [&] { tool->AddAttribute(u"@全局类", u"真"); }, true},
        {"template base", [&] { tool->AddAttribute(u"@模板基础类", u"真"); }, false},
        {"template base renamed", [&] { WriteCellText(*tool, kCellAttributeName, 1, u"@其它"); }, true},
        {"class made private", [&] { tool->SetModifiers(0); }, false},
        {"class public again", [&] { tool->SetModifiers(PRG_MOD_PUBLIC); }, true},
    };
    for (const auto& step : steps) {
        step.edit();
        // One edit is followed by both questions, so a stale list behind either way of matching
        // shows up under its own label.
        for (const bool exact : {false, true}) {
            Resolve(Statement(), exact ? u"求和" : u"qh", exact);
            EXPECT_EQ(Has(Names(), u"求和"), step.offered) << step.step << (exact ? " exact" : " matched");
        }
    }
}

// Class names and global-class methods are matched from lists kept across questions: each edit of the
// document shows in the next question, matched and exact alike.
TEST_F(EditorCandidates, KeptClassAndMethodNamesFollowTheDocumentBetweenQuestions) {
    CPrgElementGroup& top = library.GetTopGroup();
    CPrgElement* cls = Find(library, u"乙类", kPrgKindClass);
    CPrgElement* tool = Find(library, u"工具", kPrgKindClass);
    // Shared by addClass, addMethod and remove: it holds the element added last. After a removal
    // it must not be used until the next step adds a new one.
    CPrgElement* added = nullptr;
    const auto addClass = [&] {
        added = top.InsertNewElement(kPrgKindClass, top.GetCount());
        added->SetName(u"丁类");
        added->SetModifiers(PRG_MOD_PUBLIC);
    };
    const auto addMethod = [&] {
        added = tool->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        added->SetName(u"新方");
        added->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
    };
    // The index is looked up at the moment of removal, as earlier steps may have shifted the
    // element's place in its group.
    const auto remove = [&] { added->GetGroup()->RemoveElements(added->GetGroup()->IndexOf(added), 1); };
    // The steps accumulate, and each names both the pinyin initials and the full name to ask for.
    // Those with an empty edit ask for the old name after a rename: once 乙类 has become 丙类, bl must
    // find it and yl must not.
    const struct {
        const char* step;
        std::function<void()> edit;
        const char16_t* typed;
        const char16_t* name;
        bool offered;
    } steps[] = {
        {"as loaded", [] {}, u"yl", u"乙类", true},
        {"class renamed", [&] { cls->SetName(u"丙类"); }, u"bl", u"丙类", true},
        {"old class name", [] {}, u"yl", u"乙类", false},
        {"class made private", [&] { cls->SetModifiers(0); }, u"bl", u"丙类", false},
        {"class added", addClass, u"dl", u"丁类", true},
        {"class removed", remove, u"dl", u"丁类", false},
        {"method renamed", [&] { Find(library, u"求和", kPrgKindMethod)->SetName(u"求积"); }, u"qj", u"求积", true},
        {"old method name", [] {}, u"qh", u"求和", false},
        {"method added", addMethod, u"xf", u"新方", true},
        {"method made non-static", [&] { added->SetModifiers(PRG_MOD_PUBLIC); }, u"xf", u"新方", false},
        {"method static again", [&] { added->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC); }, u"xf", u"新方", true},
        {"method removed", remove, u"xf", u"新方", false},
    };
    for (const auto& step : steps) {
        step.edit();
        for (const bool exact : {false, true}) {
            // The matched question uses the initials and the exact one the full name, but both
            // look for the same name in the results.
            Resolve(Statement(), exact ? step.name : step.typed, exact);
            EXPECT_EQ(Has(Names(), step.name), step.offered) << step.step << (exact ? " exact" : " matched");
        }
    }
}

TEST_F(EditorCandidates, LongChainsThroughOverriddenMembersReturnAtOnce) {
    // 重写 exists in both 子 and 基. If every call followed both declarations, the paths would double
    // with each segment, about 2 to the 60th for the shorter chain, so the one-second bound fails
    // unless the work stays small. 5000 segments test the depth instead.
    for (int segments : {60, 5000}) {
        std::u16string text = u"局甲";
        for (int i = 0; i < segments; ++i) text += u".重写()";
        text += u".子";
        // The measured time covers parsing the chain as well as resolving it.
        const auto start = std::chrono::steady_clock::now();
        Resolve(Statement(), text);
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_LT(spent, std::chrono::seconds(1)) << segments;
        // Within the nesting limit the chain resolves; beyond it nothing is offered.
        EXPECT_EQ(Has(Names(), u"子值"), segments < 1000) << segments;
    }
}

}  // namespace
