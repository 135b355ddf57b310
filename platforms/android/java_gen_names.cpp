// Names and types of the Java class generator: type texts, class and static-member references with the
// imports of native classes, parameter and argument lists, event names and declared values.
#include <string>

#include "compiler/type_helpers.h"
#include "model/gen_element_facts.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_class_generator.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/java_out_name.h"

using namespace gen_facts;

namespace {

// Builds the short text pieces that Java declarations and calls are put together from. Apart from
// the event names, each result goes into a buffer the caller passes in, and the returned pointer
// is that buffer's text, so it holds only while the buffer stays unchanged. Type texts run from
// GetTypeText into GetClassRef, which can also add the imports of a class to m_imports. Parameter
// lists and static-member references take the same path, so writing them registers imports as
// well.
constexpr int kInternalErrorNoTypeClass = 3;

// An output name without the three-character prefix of a generated name ("R?_" or "r?_").
std::u16string WithoutGeneratedPrefix(const WCHAR* name) {
    const std::u16string text = name;
    // The second character is free: "Rx_Click" becomes "Click", while a text shorter than three
    // characters stays whole.
    if (text.size() >= 3 && (text[0] == u'R' || text[0] == u'r') && text[2] == u'_') return text.substr(3);
    return text;
}

// Appends part, dropping its leading "_" when the text ends with "_".
void AppendJoined(CWString& text, const std::u16string& part) {
    // "re_" and "_click" join to "re_click", just as "re_" and "click" do; no more than one
    // underscore is dropped.
    if (!part.empty() && part[0] == u'_' && text.EndsWithChar(u'_'))
        text.Append(part.c_str() + 1);
    else
        text.Append(part.c_str());
}

}  // namespace

const WCHAR* GetArgNameList(const CPrgElement* method, CWString& buffer) {
    buffer.Free();
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    // The first name gets its ", " too, so the list of a and b is ", a, b" and can follow an
    // argument already written. Without parameters the text is empty.
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i)
        buffer.AppendFormat(u", %s", OutNameOf(parameters->GetAt(i)));
    return buffer.GetText();
}

const WCHAR* FormatJavaLiteral(const WCHAR* text, int basicType, CWString& buffer) {
    const std::int64_t length = static_cast<std::int64_t>(std::char_traits<char16_t>::length(text));
    if (basicType == 8) {
        int value = 0;
        ParseBoolText(text, length, &value);
        buffer.Assign(value ? u"true" : u"false");
    } else if (basicType == 6 && std::u16string_view(text).find(u'.') != std::u16string_view::npos) {
        // Java reads "1.5" as a double, which does not convert to float by itself, so it becomes
        // "1.5f".
        buffer.Assign(text);
        buffer.TrimRight();
        buffer.AddChar(u'f');
    } else if (basicType < 0 || basicType > 7) {
        buffer.Assign(text);
    } else if (IsInt64LiteralText(text, length)) {
        buffer.Format(u"%sL", text);
    } else if (basicType > 2 || (basicType == 2 && text[0] == u'\'')) {
        buffer.Assign(text);
    } else {
        buffer.Format(u"(%s)%s", JavaKeywordTable[basicType].text, text);
    }
    return buffer.GetText();
}

JavaEventNames MakeEventNames(const CPrgElement* eventMethod) {
    const std::u16string event = WithoutGeneratedPrefix(OutNameOf(eventMethod));
    const std::u16string owner = WithoutGeneratedPrefix(OutNameOf(eventMethod->GetOwnerClass()));
    // Event "Rx_Click" of class "Rx_Button" gives re_Click, rd_Click and rl_Button_Click.
    JavaEventNames names;
    names.interfaceName.Assign(u"re_");
    AppendJoined(names.interfaceName, event);
    names.fieldName.Assign(u"rd_");
    AppendJoined(names.fieldName, event);
    names.setterName.Assign(u"rl_");
    AppendJoined(names.setterName, owner);
    AppendJoined(names.setterName, u"_");
    AppendJoined(names.setterName, event);
    return names;
}

const WCHAR* CJavaClassGenerator::GetClassRef(const CPrgElement* cls, bool registerImports, CWString& buffer) {
    const CPrgElementCompilingData* data = Data(cls);
    if (registerImports && data && !data->Extension().altOutName.IsEmpty())
        m_compiler->CollectImportsOf(const_cast<CPrgElement*>(cls), m_imports);
    const WCHAR* text = GetScopedOutName(cls, m_class, u".", true, buffer);
    // The scoped name may come back as a pointer outside the buffer. Copying it in matters because
    // GetTypeText ignores the returned pointer and appends its brackets to the buffer.
    if (text != buffer.GetText()) buffer.Assign(text);
    return buffer.GetText();
}

const WCHAR* CJavaClassGenerator::GetTypeText(const CDataTypeRef& type, bool registerImports, CWString& buffer) {
    buffer.Free();
    if (type.basicTypeId >= 0) {
        const JavaKeywordRow* row = FindJavaKeyword(type.basicTypeId);
        buffer.Assign(row ? row->text : u"");
    } else if (type.classElement) {
        GetClassRef(type.classElement, registerImports, buffer);
    } else if (!type.IsNone()) {
        OutputCatalogueMessage(m_compiler, m_class, kPaMsgInternalError, kInternalErrorNoTypeClass);
    }
    // Two dimensions of int give "int [][]". A type without text gets no brackets, so callers can
    // still test for empty.
    if (type.dimensionCount > 0 && !buffer.IsEmpty()) {
        buffer.AddChar(u' ');
        for (std::int64_t i = 0; i < type.dimensionCount; ++i) buffer.Append(u"[]");
    }
    return buffer.GetText();
}

const WCHAR* CJavaClassGenerator::GetStaticMemberRef(const CPrgElement* member, CWString& buffer) {
    const CPrgElement* owner = member->GetOwnerClass();
    buffer.Free();
    // Members of the class being written stay unqualified; others become "Owner.member".
    if (owner && owner != m_class) {
        GetClassRef(owner, true, buffer);
        buffer.AddChar(u'.');
    }
    buffer.Append(OutNameOf(member));
    return buffer.GetText();
}

const WCHAR* CJavaClassGenerator::GetParamDeclList(const CPrgElement* method, CWString& buffer) {
    buffer.Free();
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        const CPrgElement* parameter = parameters->GetAt(i);
        const CPrgElementCompilingData* data = Data(parameter);
        // Holds the type text until AppendFormat has copied it, so it must live through that call.
        CWString type;
        buffer.AppendFormat(u"%s%s%s %s", i > 0 ? u", " : u"",
                            data && (data->flags2 & PECD2_CONSTANT_PARAMETER) ? u"final " : u"",
                            GetTypeText(TypeOf(parameter), true, type), OutNameOf(parameter));
    }
    return buffer.GetText();
}
