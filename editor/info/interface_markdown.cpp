// The Markdown form of the public interface: one section per class and member, with the element's texts
// as they stand.
#include <string_view>
#include <utility>
#include <vector>

#include "base/doc_info_records.h"
#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/text_array.h"
#include "editor/info/fetch_ahead.h"
#include "editor/info/interface_description.h"
#include "editor/info/interface_texts.h"
#include "editor/info/text_run.h"
#include "editor/view/method_format_text.h"
#include "model/embedded_mark.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

using namespace std::literals;

constexpr const WCHAR* kAbstractFeature = u"`抽象类`(禁止直接定义其实例变量)";
constexpr const WCHAR* kFontFields =
    u"\"字体名, 字体尺寸, 是否为粗体(0/1), 是否为斜体(0/1), 是否有下划线(0/1), 是否有删除线(0/1), 旋转角度(单位为1/10度)\"";
constexpr const WCHAR* kFixedFontFields =
    u"\"定宽字体名, 字体尺寸, 是否为粗体(0/1), 是否为斜体(0/1), 是否有下划线(0/1), 是否有删除线(0/1), 旋转角度(单位为1/10度)\"";

// A null text compares as an empty one. The match is on the whole text, so "可覆盖" does not match
// "不可覆盖", which contains it.
bool Is(const WCHAR* a, std::u16string_view b) { return std::u16string_view(a ? a : u"") == b; }

// KindLabel, MemberPass and AddAttributeFeature all ask this one test, which keeps a property
// variable's label, its place among the members and its right to a value detail in agreement. The
// kind is checked first, so attributes are looked up for variables alone.
bool IsPropertyVariableMember(const CPrgElement& element) {
    if (element.GetKind() != kPrgKindVariable) return false;
    CWString value;
    return element.GetAttributeValueTextByName(u"@属性变量", value) && AttributeValueReadsTrue(value.GetText());
}

// What the attribute records add to an element's section.
struct SectionFacts {
    // Finished display texts in the order they were added: a parameter joins them with ", " inside
    // its brackets, any other element lists them one to a line.
    CMTextArray features;
    CWString category;
    // Set once a template list with at least one item has been read; it turns the base class
    // line's label into "模板基础类".
    bool templateImplementation = false;
    bool dropped = false;  // "@废弃" other than "警告"
};

// The result is either a literal or the text formatted into out, so out must live until the result
// has been used. Null means the detail code has no feature to show.
const WCHAR* ValueDetailFeature(int detail, CWString& out) {
    switch (detail) {
        case 1: return u"`颜色值`";
        case 2: return u"`颜色值`(可以为透明色)";
        case 3: return u"`颜色值`(可以为默认色)";
        case 4:
        case 5: return u"`文件名`";
        case 6: return out.Format(u"`字体`. 格式: %s", kFontFields).GetText();
        case 7: return out.Format(u"`定宽字体`. 格式: %s", kFixedFontFields).GetText();
        default: return nullptr;
    }
}

// Both types index KeywordInfoTable, so they are checked against its size before any name is read.
// They start at -1, and a type left at that adds no feature instead of reading before the table.
void AddConstClassFeature(const CPrgElement& cls, SectionFacts& facts) {
    int type = -1, valueType = -1;
    if (!cls.GetConstClassType(&type, &valueType) || type < 0 || valueType < 0 || type >= kLangTableSize ||
        valueType >= kLangTableSize)
        return;
    CWString text;
    // One type is named when the two are equal; otherwise the constant's type and the type of its
    // initial value are both shown.
    if (type == valueType)
        text.Format(u"`常量类`(对应数据类型: `%s`)", KeywordInfoTable[type].name);
    else
        text.Format(u"`常量类`(对应数据类型: `%s`; 初始值数据类型: `%s`)", KeywordInfoTable[type].name,
                    KeywordInfoTable[valueType].name);
    facts.features.Add(text.GetText());
}

void AddTemplateImplementationFeature(const WCHAR* value, SectionFacts& facts) {
    CWString unquoted;
    CMTextArray items;
    SplitText(UnquoteTextLiteral(value, std::int64_t(wcslen(value)), unquoted), items, u",\n", true, true);
    // An empty list also leaves templateImplementation false, so the class keeps the plain base
    // class label.
    if (items.GetCount() == 0) return;
    CWString text(u"`模板实现类`. 其直接/间接继承的模板基础类中的模板数据类型将按下表进行替换: ");
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        if (i) text.Append(u"; ");
        // Template types are numbered from 1 by their place in the list: the items A and B read as
        // `模板类型1` -> `A`; `模板类型2` -> `B`.
        text.AppendFormat(u"`模板类型%d` -> `%s`", int(i + 1), items.GetAt(i));
    }
    facts.features.Add(text.GetText());
    facts.templateImplementation = true;
}

// The members of the method's class named by one list of an embedded-method mark, or the rule "@none"
// stands for when it comes before any member.
void AddEmbeddedListFeature(const CPrgElement& method, const CMTextArray& names, const WCHAR* noneRule,
                            const WCHAR* lead, bool skipSelf, SectionFacts& facts) {
    // A method without a parent class has no members to search, but the loop over the names still
    // runs, because "@none" needs no members to give its rule.
    const CPrgElement* cls = method.GetParent();
    const CPrgElementGroup* members = cls ? cls->GetChildGroupIfAny(1) : nullptr;
    CMPtrArray found;
    CWString embeddedName;
    for (std::int64_t n = 0; n < names.GetCount(); ++n) {
        const WCHAR* name = names.GetAt(n);
        if (Is(name, u"@none")) {
            // What counts is the members found, not the names read: in the list X, @none the rule
            // is still given when X matches no member, and "@none" is passed over when X did match
            // one.
            if (found.GetCount() == 0) {
                facts.features.Add(noneRule);
                return;
            }
            continue;
        }
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
            const CPrgElement* member = members->GetAt(i);
            // Moving on to the next member, rather than ending the search, lets another member
            // with the same embedded name still be found.
            if (skipSelf && member == &method) continue;
            if (!Is(member->GetEmbeddedMethodName(embeddedName), name)) continue;
            // The first member with the name settles it, and a member reached by two names of the
            // list is linked once.
            if (found.IndexOfPtr(member) < 0) found.Append(member);
            break;
        }
    }
    // Names that match no member add nothing at all, not even the lead text.
    if (found.GetCount() == 0) return;
    CWString text(lead), qualified, link;
    // The index cannot decide on the comma, since a member without a qualified name is skipped: if
    // the first one found is skipped, the second must open the list without ", " before it.
    bool first = true;
    for (std::int64_t i = 0; i < found.GetCount(); ++i) {
        const auto* member = static_cast<const CPrgElement*>(found.GetAt(i));
        if (IsEmptyText(GetQualifiedName(*member, qualified))) continue;
        if (!first) text.Append(u", ");
        first = false;
        text.Append(FormatMarkdownLink(member->GetName(), qualified.GetText(), link));
    }
    facts.features.Add(text.GetText());
}

// A mark that does not parse adds no feature. From a parsed one come the body rule first and then
// the rules for the statements before, after, around and inside the call, in that order.
void AddEmbeddedMethodFeatures(const CPrgElement& method, SectionFacts& facts) {
    CPrgEmbeddedMark mark;
    if (ParseEmbeddedMethodMark(&method, mark, nullptr) != kEmbeddedMarkParsed) return;
    // The plain body flag wins when both flags are set, so at most one of the two body texts is
    // shown.
    if (mark.flags & EMBED_MARK_HAS_BODY)
        facts.features.Add(u"必须为本方法调用语句提供一个子语句体");
    else if (mark.flags & EMBED_MARK_HAS_LOOP_BODY)
        facts.features.Add(u"必须为本方法调用语句提供一个子语句体(其中可使用\"跳出循环\"和\"到循环尾\"关键字)");
    AddEmbeddedListFeature(method, mark.prevNames, u"本方法调用语句必须为所处子语句体的第一条语句",
                           u"本方法调用语句前方必须为以下任一方法的调用语句: ", false, facts);
    AddEmbeddedListFeature(method, mark.nextNames, u"本方法调用语句必须为所处子语句体的最后一条语句",
                           u"本方法调用语句后方必须为以下任一方法的调用语句: ", false, facts);
    // Only this list skips the method itself, so a method is not named as a statement it has to
    // stand in. The lineal flag chooses between "directly inside" and "directly or indirectly
    // inside" in the lead.
    AddEmbeddedListFeature(method, mark.parentNames, u"本方法调用语句只能位于所处方法的顶层语句体内",
                           mark.flags & EMBED_MARK_LINEAL_PARENT
                               ? u"本方法调用语句必须位于以下任一方法调用语句的直接子语句体中: "
                               : u"本方法调用语句必须位于以下任一方法调用语句的直接或间接子语句体中: ",
                           true, facts);
    AddEmbeddedListFeature(method, mark.childNames, u"本方法调用语句的子语句体必须为空",
                           u"本方法调用语句的子语句体中必须至少存在一个以下任一方法的调用语句: ", false, facts);
}

// Parameters know just these two attributes; any other, "@废弃" included, has no effect on their
// line. The default value is shown as it was written, without the unquoting that
// AddAttributeFeature does.
void AddParameterAttributeFeature(const CPrgAttribute& record, SectionFacts& facts) {
    const WCHAR* name = record.GetName();
    if (Is(name, u"@可扩展")) {
        facts.features.Add(u"`可扩展`");
    } else if (Is(name, u"@默认值") && !IsEmptyText(record.GetValue())) {
        CWString text;
        facts.features.Add(text.Format(u"默认值: `%s`", record.GetValue()).GetText());
    }
}

// Values are compared as they read: a quoted value by its decoded text.
void AddAttributeFeature(const CPrgElement& element, const CPrgAttribute& record, SectionFacts& facts) {
    // Branch order matters below: "@废弃" and "@值细节类型" are tested first because they also apply to
    // members, then the branch for non-classes takes every other name, so all branches after it
    // see classes only.
    const std::u16string_view name = record.GetName();
    CWString decoded;
    const WCHAR* value =
        UnquoteTextLiteral(record.GetValue(), std::int64_t(wcslen(record.GetValue())), decoded);
    const bool isClass = element.GetKind() == kPrgKindClass;
    const bool isMethod = element.GetKind() == kPrgKindMethod;
    if (name == u"@废弃") {
        if (Is(value, u"警告"))
            facts.features.Add(u"`废弃警告`");
        else
            facts.dropped = true;
    } else if (name == u"@值细节类型") {
        // A value detail is shown for a class, a property setter or a property variable. On a
        // getter or an ordinary method the record is accepted but adds nothing.
        const bool applies = isClass || (isMethod && element.GetMethodType() == kPrgMethodPropertySetter) ||
                             IsPropertyVariableMember(element);
        CWString text;
        if (const WCHAR* feature = applies ? ValueDetailFeature(ParseValueDetailType(value), text) : nullptr)
            facts.features.Add(feature);
    } else if (!isClass) {
        // Names that match neither test end here without effect; "@文档" on a method, for example,
        // sets no category.
        if (isMethod && name == u"@虚拟方法") {
            if (Is(value, u"可覆盖")) facts.features.Add(u"`虚拟方法`(可在继承类中覆盖)");
            if (Is(value, u"不可覆盖")) facts.features.Add(u"`最终虚拟方法`(不可在继承类中覆盖)");
        } else if (isMethod && name == u"@嵌入式方法") {
            AddEmbeddedMethodFeatures(element, facts);
        }
    } else if (name == u"@文档") {
        // The category is asked of the element, not taken from the decoded value at hand.
        element.GetDocCategory(facts.category);
    } else if (name == u"@常量类") {
        AddConstClassFeature(element, facts);
    } else if (name == u"@模板实现类") {
        AddTemplateImplementationFeature(value, facts);
    } else if (name == u"@类用途") {
        if (Is(value, u"@禁止创建对象")) facts.features.Add(kAbstractFeature);
    } else if (AttributeValueReadsTrue(value)) {
        // These attributes are plain switches: one whose value does not read true never gets here.
        // The names differ from each other, so one record adds at most one feature. A new switch
        // for classes needs only a new row.
        static constexpr std::pair<std::u16string_view, const WCHAR*> kTrueFeatures[] = {
            {u"@全局类", u"`全局类`(调用其中的静态方法可以省略类名指定前缀)"},
            {u"@默认基础类", u"`默认基础类`"},
            {u"@禁止创建对象", kAbstractFeature},
            {u"@禁止静态", u"禁止定义本类的静态实例变量"},
            {u"@禁止继承", u"`最终类`(禁止定义本类的继承类)"},
            {u"@模板基础类", u"`模板基础类`(只能通过定义模板实现类替换掉其中的模板数据类型后才能使用)"},
        };
        for (const auto& [attribute, feature] : kTrueFeatures)
            if (name == attribute) facts.features.Add(feature);
    }
}

// Features follow the order of the attribute records. Records whose name does not start with "@"
// are passed over here, although the JSON form writes them as keys.
void CollectAttributeFeatures(const CPrgElement& element, bool parameter, SectionFacts& facts) {
    for (std::int64_t i = 0; i < element.GetAttributeCount(); ++i) {
        const CPrgAttribute& record = *element.GetAttributeAt(i);
        if (record.IsEmptyOrCommentedOut() || record.GetName()[0] != u'@') continue;
        if (parameter)
            AddParameterAttributeFeature(record, facts);
        else
            AddAttributeFeature(element, record, facts);
    }
}

// The data type as the section shows it; for an embedded method without one, the parameter whose
// "@返回值类型" decides it.
const WCHAR* DisplayTypeText(const CPrgElement& element, CWString& out) {
    int flag = 0;
    GetMethodFormatText(element, nullptr, out, true, &flag);
    // A text already found is final, and only a method goes on to the fallback; any other element
    // without a type returns empty text, and its section then has no type line.
    if (!out.IsEmpty() || element.GetKind() != kPrgKindMethod) return out.GetText();
    int n = 0;
    if (const CPrgElement* parameter = FindResultTypeParameter(element, &n)) {
        out.Format(u"调用本方法时为\"%s\"参数所提供数据的实际类型", parameter->GetName());
        // With a parameter named P and n of 2, the text ends in 加 2 个数组维 after naming P; with n of
        // 0 it stops at the parameter's actual type.
        if (n != 0) out.AppendFormat(u"加 %d 个数组维", n);
    }
    return out.GetText();
}

const WCHAR* KindLabel(const CPrgElement& element) {
    switch (element.GetKind()) {
        case kPrgKindPackage: return u"`包`";
        case kPrgKindClass: return u"`类`";
        case kPrgKindConstant: return u"`成员常量`";
        case kPrgKindVariable: return IsPropertyVariableMember(element) ? u"`属性成员变量`" : u"`成员变量`";
        case kPrgKindMethod:
            // Event receivers have a label although MemberPass keeps them out of a class's
            // section: one can still be described on its own through WriteElementMarkdown.
            switch (element.GetMethodType()) {
                case kPrgMethodEventDefinition: return u"`事件定义方法`";
                case kPrgMethodEventReceiver: return u"`事件接收方法`";
                case kPrgMethodPropertyGetter: return u"`属性读方法`";
                case kPrgMethodPropertySetter: return u"`属性写方法`";
                default: return element.IsGlobalMethod() ? u"`全局方法`" : u"`方法`";
            }
        default: return u"`未知`";
    }
}

// Packages, classes and members take heading levels 3, 4 and 5. The leading line end leaves a
// blank line after the section before; without it Markdown would read the "---" of a class as
// underlining the text above it and make that text a heading.
const WCHAR* HeadingOf(int kind) {
    switch (kind) {
        case kPrgKindPackage: return u"\r\n### ";
        case kPrgKindClass: return u"\r\n---\r\n\r\n#### ";
        default: return u"\r\n##### ";
    }
}

// Gives one nested list item, for example a tab and then * `P` (`T`, `可扩展`): remark. A parameter
// without a type shows "无", and without a description the line ends at the bracket.
void WriteParameterLine(const CPrgElement& parameter, const WCHAR* typeText, const WCHAR* description,
                        const SectionFacts& facts, TextRun& run) {
    run.Put(u"\t* `"sv);
    run.PutText(parameter.GetName());
    run.Put(u"` (`"sv);
    run.PutText(IsEmptyText(typeText) ? u"无" : typeText);
    run.PutChar(u'`');
    for (std::int64_t i = 0; i < facts.features.GetCount(); ++i) {
        run.Put(u", "sv);
        run.PutText(facts.features.GetAt(i));
    }
    run.PutChar(u')');
    if (!IsEmptyText(description)) {
        run.Put(u": "sv);
        run.PutText(description);
    }
    run.Put(u"\r\n"sv);
}

void WriteRelatedSamples(const WCHAR* qualified, const CAddDocInterfaceInfoParam* param, TextRun& run) {
    if (!param) return;
    CWString link;
    // The label is written with the first matching sample and the line end only after one, so an
    // element that no sample refers to leaves no empty line entry.
    bool any = false;
    for (std::int64_t i = 0; i < param->m_samples.GetCount(); ++i) {
        const auto* sample = static_cast<const CQuarrSourceFileAIInfo2*>(param->m_samples.GetAt(i));
        if (sample->m_referencedNames.Find(qualified) < 0) continue;
        run.Put(any ? u", "sv : u"* **相关例程:** "sv);
        any = true;
        const WCHAR* anchor = sample->m_anchorName.GetText();
        run.PutText(FormatMarkdownLink(anchor, anchor, link));
    }
    if (any) run.Put(u"\r\n"sv);
}

// A line of the section: the label, the text and the line end; a code label puts the text between grave
// accents.
template <class Text>
void PutLine(TextRun& run, std::u16string_view label, const Text& text, bool code) {
    run.Put(label);
    if (code) run.PutChar(u'`');
    run.PutText(text);
    if (code) run.PutChar(u'`');
    run.Put(u"\r\n"sv);
}

// Called before the attribute features are collected, so these stand first in the list.
void AddBuiltinFeatures(const CPrgElement& element, SectionFacts& facts) {
    const int kind = element.GetKind();
    const bool plainVariable = kind == kPrgKindVariable && !element.IsParameter();
    if (element.IsStatic() && (kind == kPrgKindMethod || plainVariable)) facts.features.Add(u"`静态`");
    if (plainVariable && (element.GetModifiers() & PRG_MOD_REFERENCE)) facts.features.Add(u"`参考变量`");
    // BuildInterfaceDescription does not test access when it writes Markdown, so classes that are
    // not public get sections too and need this notice; the JSON class list leaves them out.
    if (kind == kPrgKindClass && !element.IsPublic())
        facts.features.Add(u"`未公开`(无法在所处包外部使用,其中的内容只能通过此类的继承类对外提供)");
}

// The five passes over a class's public, validly named members.
int MemberPass(const CPrgElement& member) {
    // Property variables share pass 3 with property getters and setters, so all of a class's
    // properties stand together. 0 leaves a member out, as it does event receivers. WriteMarkdown
    // walks passes 1 to 5, so a further pass needs its loop extended as well.
    switch (member.GetKind()) {
        case kPrgKindConstant: return 1;
        case kPrgKindVariable: return IsPropertyVariableMember(member) ? 3 : 2;
        case kPrgKindMethod:
            switch (member.GetMethodType()) {
                case kPrgMethodPropertySetter:
                case kPrgMethodPropertyGetter: return 3;
                case kPrgMethodEventDefinition: return 4;
                case kPrgMethodTypeNone: return 5;
                default: return 0;
            }
        default: return 0;
    }
}

// The qualified name of an element, or of a member of the class of the qualified name given: the class's
// name, a dot and its own, a whole dotted name when its own is one.
const WCHAR* QualifiedNameOf(const CPrgElement& element, const CWString* classQualified, CWString& out) {
    if (!classQualified) return GetQualifiedName(element, out);
    // The name is built by appending, so old text in out has to go first. The class a.b.C and the
    // member f give a.b.C.f.
    out.Free();
    out.AppendText(classQualified->GetText(), classQualified->GetLength());
    out.AddChar(u'.');
    out.Append(element.GetName());
    return out.GetText();
}

// Writes an element's section (a parameter's line) and, for a class, its members', which take the class's
// qualified name; false when the element cannot be described.
bool WriteMarkdown(const CPrgElement& element, TextRun& run, const CAddDocInterfaceInfoParam* param,
                   const CWString* classQualified = nullptr) {
    const int kind = element.GetKind();
    CWString qualified;
    // The last test also fills qualified, which the heading, the sample lookup and the members'
    // names use below. It runs only after the kind and the element's own name have passed.
    if (!IsPrgDeclarationKind(kind) || !IsWholeDottedName(element.GetName()) ||
        IsEmptyText(QualifiedNameOf(element, classQualified, qualified)))
        return false;
    CWString typeText, description;
    DisplayTypeText(element, typeText);
    JoinRemarkLines(element.GetLineText(), description);
    SectionFacts facts;
    // Parameters leave here, before the built-in features and the dropped test, and get a single
    // line instead of a section.
    if (element.GetMemberCategory() == kPrgCatParameter) {
        CollectAttributeFeatures(element, true, facts);
        WriteParameterLine(element, typeText.GetText(), description.GetText(), facts, run);
        return true;
    }
    // The features decide first whether the element is described at all, so the section is written
    // straight into the run.
    AddBuiltinFeatures(element, facts);
    CollectAttributeFeatures(element, false, facts);
    // Nothing has been put into the run yet, so a dropped element leaves no trace in the text. A
    // dropped class takes its members with it, since they are written further down.
    if (facts.dropped) return false;

    run.PutText(HeadingOf(kind));
    run.PutText(qualified);
    run.Put(u"\r\n\r\n"sv);
    PutLine(run, u"* **类型:** "sv, KindLabel(element), false);
    PutLine(run, u"* **名称:** "sv, element.GetName(), true);
    if (!typeText.IsEmpty())
        PutLine(run, kind == kPrgKindMethod ? u"* **返回值数据类型:** "sv : u"* **数据类型:** "sv,
                typeText, true);
    if (kind == kPrgKindMethod) {
        const CPrgElementGroup* parameters = element.GetChildGroupIfAny(0);
        bool listed = false;
        for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
            const CPrgElement& parameter = *parameters->GetAt(i);
            if (!parameter.HasValidName()) continue;
            if (!listed) run.Put(u"* **参数:**\r\n"sv);
            listed = true;
            // Parameters go through the same function and return at its parameter branch. No class
            // name is passed, because a parameter is not a member of the class itself.
            WriteMarkdown(parameter, run, param);
        }
    }
    // The value text has three uses: the initial value of elements that can have one, the base
    // class of a class, and the remark on the result of a method.
    const WCHAR* value = element.GetValueText();
    // A value that starts with "@" is not shown as an initial value here, while the JSON form
    // writes it like any other.
    if (element.CanHaveValueText() && !IsEmptyText(value) && value[0] != u'@')
        PutLine(run, u"* **初始值:** "sv, value, true);
    // The label depends on templateImplementation, so the attributes must have been collected
    // before this line.
    if (kind == kPrgKindClass && !IsEmptyText(value))
        PutLine(run, facts.templateImplementation ? u"* **模板基础类:** "sv : u"* **基础类:** "sv, value, true);
    if (facts.features.GetCount()) {
        run.Put(u"* **特性:**\r\n"sv);
        for (std::int64_t i = 0; i < facts.features.GetCount(); ++i)
            PutLine(run, u"\t* "sv, facts.features.GetAt(i), false);
    }
    if (!facts.category.IsEmpty()) PutLine(run, u"* **文档分类:** "sv, facts.category, true);
    if (!description.IsEmpty()) PutLine(run, u"* **描述:** "sv, description, false);
    if (kind == kPrgKindMethod) {
        CWString result;
        if (!IsEmptyText(JoinRemarkLines(value, result)))
            PutLine(run, u"* **返回值描述:** "sv, result, false);
    }
    WriteRelatedSamples(qualified.GetText(), param, run);

    if (kind != kPrgKindClass) return true;
    const CPrgElementGroup* members = element.GetChildGroupIfAny(1);
    if (!members) return true;
    // The members' passes are found in one walk; the passes then take them from the list.
    std::vector<std::pair<int, const CPrgElement*>> described;
    FetchGroupStart(*members, true);
    for (std::int64_t i = 0; i < members->GetCount(); ++i) {
        FetchAhead(*members, i, true);
        FetchTextsAhead(*members, i, true);
        const CPrgElement& member = *members->GetAt(i);
        if (!member.IsPublic() || !member.HasValidName()) continue;
        // Pass 0 is false here, so each listed member has a pass from 1 to 5.
        if (const int pass = MemberPass(member)) described.emplace_back(pass, &member);
    }
    // The members are written in pass order; a method's parameters lie far from it in a large document,
    // so those of the methods just ahead are asked for in stages as the members are written.
    std::vector<const CPrgElement*> ordered;
    ordered.reserve(described.size());
    // One walk per pass keeps the members of a pass in their document order. Each listed member is
    // taken in exactly one pass, so ordered ends up as long as described, which is what was
    // reserved.
    for (int pass = 1; pass <= 5; ++pass)
        for (const auto& [memberPass, member] : described)
            if (memberPass == pass) ordered.push_back(member);
    const auto count = std::int64_t(ordered.size());
    FetchParametersStart(ordered.data(), count);
    for (std::int64_t i = 0; i < count; ++i) {
        FetchParametersAhead(ordered.data(), count, i);
        // The result is ignored on purpose of the member alone: one that is dropped simply has no
        // section, and the class still counts as described. Members are constants, variables or
        // methods, so the nesting ends at a method's parameters.
        WriteMarkdown(*ordered[i], run, param, &qualified);
    }
    return true;
}

}  // namespace

bool WriteElementMarkdown(const CPrgDocData&, const CPrgElement& element, CWString& out,
                          const CAddDocInterfaceInfoParam* param) {
    // One run takes the element's section and those of all its members. With no class name given,
    // the element's qualified name is looked up rather than composed.
    TextRun run(out);
    return WriteMarkdown(element, run, param);
}
