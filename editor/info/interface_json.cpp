#include "editor/info/interface_description.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/doc_info_records.h"
#include "base/text_escape.h"
#include "editor/info/fetch_ahead.h"
#include "editor/info/interface_texts.h"
#include "editor/info/text_run.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

using namespace std::literals;

// Key lines stand two blanks right of their object's brace; nested objects one blank right of it.
constexpr std::int64_t kKeyIndent = 2;

// Writes the JSON objects of one description into a run. The indents are views of one text: the caller's
// indent followed by blanks, one more for each level of nesting.
class JsonWriter {
public:
    JsonWriter(const CPrgDocData& data, CWString& out, const WCHAR* indent)
        : m_data(data), m_run(out), m_sizing(out, data.GetTopGroup().GetCount()) {
        m_indents.assign(indent ? indent : u"");
        m_baseLength = std::int64_t(m_indents.size());
        // Escaped texts of every length reuse the scratch's block.
        m_scratch.SetStep(kScratchStep);
    }

    void WriteObject(const CPrgElement& element, std::int64_t depth);

private:
    static constexpr std::int64_t kScratchStep = 4096;

    // The indent of an object at the depth, and of its key lines.
    std::u16string_view Indent(std::int64_t depth) {
        const auto length = std::size_t(m_baseLength + depth + kKeyIndent);
        if (m_indents.size() < length) m_indents.resize(length, u' ');
        return std::u16string_view(m_indents).substr(0, std::size_t(m_baseLength + depth));
    }
    std::u16string_view KeyIndent(std::int64_t depth) {
        Indent(depth);
        return std::u16string_view(m_indents).substr(0, std::size_t(m_baseLength + depth + kKeyIndent));
    }

    // The first key of an object follows the line the caller wrote; every later one opens with ",\r\n".
    void Key(std::int64_t depth, bool& hasKey, const WCHAR* key, bool escape = false) {
        if (hasKey) m_run.Put(u",\r\n"sv);
        hasKey = true;
        m_run.Put(KeyIndent(depth));
        PutString(key, escape);
        m_run.Put(u": "sv);
    }
    void StringKey(std::int64_t depth, bool& hasKey, const WCHAR* key, const WCHAR* value,
                   bool escapeKey = false) {
        Key(depth, hasKey, key, escapeKey);
        PutString(value, true);
    }
    void TrueKey(std::int64_t depth, bool& hasKey, const WCHAR* key) {
        Key(depth, hasKey, key);
        m_run.Put(u"true"sv);
    }
    void PutString(const WCHAR* text, bool escape) {
        m_run.PutChar(u'"');
        if (!escape)
            m_run.PutText(text);
        else if (!IsEmptyText(text))
            PutEscaped(text);
        m_run.PutChar(u'"');
    }
    // Most texts hold nothing to escape: they are read once and put as they stand; the escaper takes
    // only the rest of a text from its first unit to escape.
    void PutEscaped(const WCHAR* text) {
        const WCHAR* p = text;
        while (*p >= u' ' && *p != u'"' && *p != u'\\') ++p;
        m_run.Put(text, p - text);
        if (*p) m_run.PutText(EscapeJsonText(p, p + wcslen(p), m_scratch));
    }
    void WriteAttributeKeys(const CPrgElement& element, std::int64_t depth, bool& hasKey);
    // An array's items: the first opens the array under the key, every later one follows a comma.
    void OpenItem(std::int64_t depth, bool& hasKey, const WCHAR* key, bool& opened) {
        if (opened) return m_run.Put(u",\r\n"sv);
        Key(depth, hasKey, key);
        m_run.Put(u"[\r\n"sv);
        opened = true;
    }
    void CloseArray(std::int64_t depth, bool opened) {
        if (!opened) return;
        m_run.Put(u"\r\n"sv);
        m_run.Put(KeyIndent(depth));
        m_run.PutChar(u']');
    }
    void WriteArray(std::int64_t depth, bool& hasKey, const WCHAR* key, const CPrgElementGroup* group,
                    int kind, bool publicOnly);
    void WriteMemberArrays(std::int64_t depth, bool& hasKey, const CPrgElementGroup* members);

    const CPrgDocData& m_data;
    TextRun m_run;
    // The package's classes are the parts its text is sized from.
    TextPartsSizing m_sizing;
    std::u16string m_indents;
    std::int64_t m_baseLength = 0;
    CMMem m_scratch;
    // A class's described members, each with its array's place in kMemberArrays, and the same in the
    // order they are written; reused from class to class.
    std::vector<std::pair<int, const CPrgElement*>> m_members;
    std::vector<const CPrgElement*> m_ordered;
};

// The arrays of a class's members, in the order they are written.
struct MemberArray {
    int kind;
    const WCHAR* key;
};
constexpr MemberArray kMemberArrays[] = {
    {kPrgKindConstant, u"constants"},
    {kPrgKindVariable, u"variables"},
    {kPrgKindMethod, u"methods"},
};

const WCHAR* NameKeyOf(const CPrgElement& element) {
    switch (element.GetKind()) {
        case kPrgKindPackage: return u"package name";
        case kPrgKindClass: return u"class name";
        case kPrgKindConstant: return u"constant name";
        case kPrgKindVariable: return element.IsParameter() ? u"parameter name" : u"variable name";
        case kPrgKindMethod: return u"method name";
        default: return u"name";
    }
}

const WCHAR* MethodTypeValue(int methodType) {
    switch (methodType) {
        case kPrgMethodPropertySetter: return u"property setter";
        case kPrgMethodEventDefinition: return u"event";
        case kPrgMethodEventReceiver: return u"event receiver";
        case kPrgMethodPropertyGetter: return u"property getter";
        default: return nullptr;
    }
}

// The name is read last: a member left out for its kind or access is read no further than its flags.
bool IsArrayMember(const CPrgElement& member, int kind, bool publicOnly) {
    if (member.GetKind() != kind || (publicOnly && !member.IsPublic()) || !member.HasValidName()) return false;
    return kind != kPrgKindMethod || member.GetMethodType() != kPrgMethodEventReceiver;
}

void JsonWriter::WriteArray(std::int64_t depth, bool& hasKey, const WCHAR* key,
                            const CPrgElementGroup* group, int kind, bool publicOnly) {
    if (!group) return;
    bool opened = false;
    // The methods' objects list their parameters.
    const bool methods = kind == kPrgKindMethod;
    FetchGroupStart(*group, publicOnly);
    if (methods) FetchParametersStart(*group);
    for (std::int64_t i = 0; i < group->GetCount(); ++i) {
        FetchAhead(*group, i, publicOnly);
        FetchTextsAhead(*group, i, publicOnly);
        if (methods) FetchParametersAhead(*group, i);
        const CPrgElement& member = *group->GetAt(i);
        if (!IsArrayMember(member, kind, publicOnly)) continue;
        OpenItem(depth, hasKey, key, opened);
        WriteObject(member, depth + 1);
        if (kind == kPrgKindClass) m_sizing.After(i + 1);
    }
    CloseArray(depth, opened);
}

// The members are sorted into their arrays in one walk, then written array by array; a method's
// parameters lie far from it in a large document, so those of the methods just ahead are asked for in
// stages as the members are written.
void JsonWriter::WriteMemberArrays(std::int64_t depth, bool& hasKey, const CPrgElementGroup* members) {
    if (!members) return;
    m_members.clear();
    FetchGroupStart(*members, true);
    for (std::int64_t i = 0; i < members->GetCount(); ++i) {
        FetchAhead(*members, i, true);
        FetchTextsAhead(*members, i, true);
        const CPrgElement& member = *members->GetAt(i);
        for (int a = 0; a < int(std::size(kMemberArrays)); ++a)
            if (IsArrayMember(member, kMemberArrays[a].kind, true)) m_members.emplace_back(a, &member);
    }
    m_ordered.clear();
    std::int64_t ends[std::size(kMemberArrays)];
    for (int a = 0; a < int(std::size(kMemberArrays)); ++a) {
        for (const auto& [array, member] : m_members)
            if (array == a) m_ordered.push_back(member);
        ends[a] = std::int64_t(m_ordered.size());
    }
    const std::int64_t count = ends[std::size(kMemberArrays) - 1];
    FetchParametersStart(m_ordered.data(), count);
    for (std::int64_t a = 0, i = 0; a < std::int64_t(std::size(kMemberArrays)); ++a) {
        bool opened = false;
        for (; i < ends[a]; ++i) {
            FetchParametersAhead(m_ordered.data(), count, i);
            OpenItem(depth, hasKey, kMemberArrays[a].key, opened);
            WriteObject(*m_ordered[i], depth + 1);
        }
        CloseArray(depth, opened);
    }
}

void JsonWriter::WriteAttributeKeys(const CPrgElement& element, std::int64_t depth, bool& hasKey) {
    for (std::int64_t i = 0; i < element.GetAttributeCount(); ++i) {
        const CPrgAttribute& record = *element.GetAttributeAt(i);
        if (record.IsEmptyOrCommentedOut()) continue;
        StringKey(depth, hasKey, record.GetName(), record.GetValue(), true);
    }
}

void JsonWriter::WriteObject(const CPrgElement& element, std::int64_t depth) {
    const int kind = element.GetKind();
    const bool parameter = kind == kPrgKindVariable && element.IsParameter();
    bool hasKey = false;
    m_run.Put(Indent(depth));
    m_run.Put(u"{\r\n"sv);
    if (kind == kPrgKindPackage) {
        m_run.Put(KeyIndent(depth));
        m_run.Put(u"\"file description\": \"本文件为一个Quarr程序的可用公开接口描述json文本\",\r\n"sv);
    }
    StringKey(depth, hasKey, NameKeyOf(element), element.GetName());
    const WCHAR* remark = element.GetLineText();
    if (!IsEmptyText(remark)) StringKey(depth, hasKey, u"comment", remark);
    const WCHAR* value = element.GetValueText();
    if (kind == kPrgKindMethod && !IsEmptyText(value)) StringKey(depth, hasKey, u"result comment", value);
    if (element.IsStatic() && (kind == kPrgKindMethod || (kind == kPrgKindVariable && !parameter)))
        TrueKey(depth, hasKey, u"static");
    if (kind == kPrgKindVariable && !parameter && (element.GetModifiers() & PRG_MOD_REFERENCE))
        TrueKey(depth, hasKey, u"reference");
    if (kind == kPrgKindMethod) {
        if (const WCHAR* type = MethodTypeValue(element.GetMethodType()))
            StringKey(depth, hasKey, u"type", type);
    }
    if (IsPrgTypedKind(kind) && !IsEmptyText(element.GetDataTypeText()))
        StringKey(depth, hasKey, u"data type", element.GetDataTypeText());
    if (kind == kPrgKindClass && !IsEmptyText(value)) StringKey(depth, hasKey, u"base class", value);
    if (element.CanHaveValueText() && !IsEmptyText(value)) StringKey(depth, hasKey, u"initial value", value);
    WriteAttributeKeys(element, depth, hasKey);
    switch (kind) {
        case kPrgKindPackage:
            WriteArray(depth, hasKey, u"classes", &m_data.GetTopGroup(), kPrgKindClass, true);
            break;
        case kPrgKindClass:
            WriteMemberArrays(depth, hasKey, element.GetChildGroupIfAny(1));
            break;
        case kPrgKindMethod:
            WriteArray(depth, hasKey, u"parameters", element.GetChildGroupIfAny(0), kPrgKindVariable, false);
            break;
        default: break;
    }
    m_run.Put(u"\r\n"sv);
    m_run.Put(Indent(depth));
    m_run.PutChar(u'}');
}

}  // namespace

void WriteElementJson(const CPrgDocData& data, const CPrgElement& element, CWString& out, const WCHAR* indent) {
    JsonWriter(data, out, indent).WriteObject(element, 0);
}

void BuildInterfaceDescription(const CPrgDocData& data, CWString& out, CAddDocInterfaceInfoParam* param) {
    const CPrgElementGroup& top = data.GetTopGroup();
    if (top.GetCount() == 0) return;
    const CPrgElement& package = *top.GetAt(0);
    if (package.GetKind() != kPrgKindPackage || !IsWholeDottedName(package.GetName())) return;
    if (param) {
        param->m_packageName.Assign(package.GetName());
        JoinRemarkLines(package.GetLineText(), param->m_packageDescription);
    }
    TextPartsSizing sizing(out, top.GetCount());
    FetchGroupStart(top);
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        FetchAhead(top, i);
        FetchTextsAhead(top, i);
        const CPrgElement& element = *top.GetAt(i);
        if (element.GetKind() != kPrgKindClass || !element.HasValidName()) continue;
        if (param) {
            WriteElementMarkdown(data, element, out, param);
            sizing.After(i + 1);
            continue;
        }
        WriteElementJson(data, package, out, u"");
        out.Append(u"\r\n");
        return;
    }
}
