#include "editor/info/interface_description.h"

#include <string_view>

#include "base/doc_info_records.h"
#include "base/text_escape.h"
#include "editor/info/interface_texts.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Key lines stand two blanks right of their object's brace; nested objects one blank right of it.
constexpr const WCHAR* kKeyIndent = u"  ";

class JsonObjectWriter {
public:
    JsonObjectWriter(CWString& out, const WCHAR* indent) : m_out(out) {
        m_keyIndent.Assign(indent);
        m_keyIndent.Append(kKeyIndent);
    }

    const WCHAR* KeyIndent() const { return m_keyIndent.GetText(); }

    // The first key of the object follows the line the caller wrote; every later one opens with ",\r\n".
    void Key(const WCHAR* key, bool escape = false) {
        if (m_hasKey) m_out.Append(u",\r\n");
        m_hasKey = true;
        m_out.Append(m_keyIndent.GetText());
        AppendString(key, escape);
        m_out.Append(u": ");
    }
    void StringKey(const WCHAR* key, const WCHAR* value, bool escapeKey = false) {
        Key(key, escapeKey);
        AppendString(value, true);
    }
    void TrueKey(const WCHAR* key) {
        Key(key);
        m_out.Append(u"true");
    }

private:
    void AppendString(const WCHAR* text, bool escape) {
        m_out.AddChar(u'"');
        if (!escape) {
            m_out.Append(text);
        } else if (!IsEmptyText(text)) {
            m_out.Append(EscapeJsonText(text, text + wcslen(text), m_scratch));
        }
        m_out.AddChar(u'"');
    }

    CWString& m_out;
    CWString m_keyIndent;
    CMMem m_scratch;
    bool m_hasKey = false;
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

bool IsArrayMember(const CPrgElement& member, int kind, bool publicOnly) {
    if (member.GetKind() != kind || !member.HasValidName()) return false;
    if (publicOnly && !member.IsPublic()) return false;
    return kind != kPrgKindMethod || member.GetMethodType() != kPrgMethodEventReceiver;
}

void WriteArray(const CPrgDocData& data, JsonObjectWriter& writer, CWString& out, const WCHAR* indent,
                const WCHAR* key, const CPrgElementGroup* group, int kind, bool publicOnly) {
    if (!group) return;
    CWString nested(indent);
    nested.AddChar(u' ');
    bool opened = false;
    for (std::int64_t i = 0; i < group->GetCount(); ++i) {
        const CPrgElement& member = *group->GetAt(i);
        if (!IsArrayMember(member, kind, publicOnly)) continue;
        if (!opened) {
            writer.Key(key);
            out.Append(u"[\r\n");
            opened = true;
        } else {
            out.Append(u",\r\n");
        }
        WriteElementJson(data, member, out, nested.GetText());
    }
    if (!opened) return;
    out.Append(u"\r\n");
    out.Append(writer.KeyIndent());
    out.AddChar(u']');
}

void WriteAttributeKeys(const CPrgElement& element, JsonObjectWriter& writer) {
    for (std::int64_t i = 0; i < element.GetAttributeCount(); ++i) {
        const CPrgAttribute& record = *element.GetAttributeAt(i);
        if (record.IsEmptyOrCommentedOut()) continue;
        writer.StringKey(record.GetName(), record.GetValue(), true);
    }
}

}  // namespace

void WriteElementJson(const CPrgDocData& data, const CPrgElement& element, CWString& out, const WCHAR* indent) {
    const int kind = element.GetKind();
    const bool parameter = kind == kPrgKindVariable && element.IsParameter();
    JsonObjectWriter writer(out, indent);
    out.Append(indent);
    out.Append(u"{\r\n");
    if (kind == kPrgKindPackage) {
        out.Append(writer.KeyIndent());
        out.Append(u"\"file description\": \"本文件为一个Quarr程序的可用公开接口描述json文本\",\r\n");
    }
    writer.StringKey(NameKeyOf(element), element.GetName());
    const WCHAR* remark = element.GetLineText();
    if (!IsEmptyText(remark)) writer.StringKey(u"comment", remark);
    const WCHAR* value = element.GetValueText();
    if (kind == kPrgKindMethod && !IsEmptyText(value)) writer.StringKey(u"result comment", value);
    if (element.IsStatic() && (kind == kPrgKindMethod || (kind == kPrgKindVariable && !parameter)))
        writer.TrueKey(u"static");
    if (kind == kPrgKindVariable && !parameter && (element.GetModifiers() & PRG_MOD_REFERENCE))
        writer.TrueKey(u"reference");
    if (kind == kPrgKindMethod) {
        if (const WCHAR* type = MethodTypeValue(element.GetMethodType())) writer.StringKey(u"type", type);
    }
    if (IsPrgTypedKind(kind) && !IsEmptyText(element.GetDataTypeText()))
        writer.StringKey(u"data type", element.GetDataTypeText());
    if (kind == kPrgKindClass && !IsEmptyText(value)) writer.StringKey(u"base class", value);
    if (element.CanHaveValueText() && !IsEmptyText(value)) writer.StringKey(u"initial value", value);
    WriteAttributeKeys(element, writer);
    switch (kind) {
        case kPrgKindPackage:
            WriteArray(data, writer, out, indent, u"classes", &data.GetTopGroup(), kPrgKindClass, true);
            break;
        case kPrgKindClass: {
            const CPrgElementGroup* members = element.GetChildGroupIfAny(1);
            WriteArray(data, writer, out, indent, u"constants", members, kPrgKindConstant, true);
            WriteArray(data, writer, out, indent, u"variables", members, kPrgKindVariable, true);
            WriteArray(data, writer, out, indent, u"methods", members, kPrgKindMethod, true);
            break;
        }
        case kPrgKindMethod:
            WriteArray(data, writer, out, indent, u"parameters", element.GetChildGroupIfAny(0), kPrgKindVariable,
                       false);
            break;
        default: break;
    }
    out.Append(u"\r\n");
    out.Append(indent);
    out.AddChar(u'}');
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
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        const CPrgElement& element = *top.GetAt(i);
        if (element.GetKind() != kPrgKindClass || !element.HasValidName()) continue;
        if (param) {
            WriteElementMarkdown(data, element, out, param);
            continue;
        }
        WriteElementJson(data, package, out, u"");
        out.Append(u"\r\n");
        return;
    }
}
