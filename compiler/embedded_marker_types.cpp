// Data-type and argument markers of embedded code: a type name as the target writes it ("@dt<", "@fdt<"),
// the type tests that keep or drop their conditional text, and what the arguments of the call look like
// ("@pvpt<", "@pvpn<", "@pdt<", "@pdt2<", "@pad<", "@pdt_ch<", "@pdt_list<").
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_expansion.h"
#include "compiler/statement_nodes.h"
#include "compiler/type_helpers.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"

namespace {

// A type test may name a parameter's argument in place of a type by nesting this marker in its own
// text; ReadTestedType cuts it off.
constexpr std::u16string_view kArgumentTypePrefix = u"@pdt<";

// Answers -1 for a missing class or one without compiling data. That lies below the ranges
// TestHolds checks, so such a type counts as no class, and CategoryWord gives it the default word.
std::int32_t AliasCategoryOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data ? data->Declaration().aliasCategory : -1;
}

bool IsMethodReference(const CPrgElement* node) {
    return (GetCompilingFlags(node) & PECD_METHOD_REFERENCE) != 0;
}

// 文本型, or a constant class of it.
bool IsTextType(const CDataTypeRef& type) {
    if (type.basicTypeId == kBasicText) return true;
    const CPrgElementCompilingData* data =
        type.classElement ? type.classElement->GetCompilingData() : nullptr;
    return data && data->Declaration().constClassType == kBasicText;
}

bool TestHolds(int kind, const CDataTypeRef& type) {
    const std::int32_t category = type.classElement ? AliasCategoryOf(type.classElement) : -1;
    // The range tests here and below depend on the numeric order of the alias categories:
    // class-like ones run from 0 up to kAliasCategoryNativeStruct, and a category above that is
    // not a class for these markers.
    const bool anyClass = category >= 0 && category <= kAliasCategoryNativeStruct;
    switch (kind) {
        case kMarkerIsValueClass:
            return category == 0;
        case kMarkerIsNativeClass:
            return category >= kAliasCategoryProgramNative && category <= kAliasCategoryNativeStruct;
        case kMarkerIsClass:
            return anyClass;
        // The remaining test is the opposite of kMarkerIsClass, so it also holds for a basic type
        // and for an empty type.
        default:
            return !anyClass;
    }
}

const WCHAR* CategoryWord(std::int32_t category) {
    switch (category) {
        case kAliasCategoryProgramNative:
        case kAliasCategoryNativeClass:
            return u"ncls";
        case kAliasCategoryNativeStruct:
            return u"nstruct";
        case kAliasCategoryNativeInteger:
            return u"nnum";
        case kAliasCategoryNativeValue:
            return u"nvalue";
        case kAliasCategoryNativeReference:
            return u"nref";
        default:
            return u"vcls";
    }
}

// The text an argument passes as a constant: an immediate text, or a constant it names (also as the last
// part of a "." chain); false when it is neither.
bool ReadConstantText(const CPrgElement* argument, CWString& value) {
    const CDataTypeRef& type = GetNodeType(argument);
    // A method reference is ruled out before the name is read, whatever type the node carries, and
    // an array is no single text.
    if (!IsTextType(type) || type.IsArray() || IsMethodReference(argument)) return false;
    const WCHAR* literal = nullptr;
    // An immediate value carries its literal as the node's name, while a named constant keeps it
    // in its value text. Both are still quoted and go through the same unquoting below.
    if (GetCompilingFlags(argument) & PECD_IMMEDIATE_VALUE) {
        literal = argument->GetName();
    } else {
        const CPrgElement* target = GetNodeTarget(argument);
        if (!target || target->GetKind() != kPrgKindConstant) return false;
        literal = target->GetValueText();
    }
    UnquoteTextLiteral(literal, std::char_traits<char16_t>::length(literal), value);
    return true;
}

}  // namespace

// Declared outside the unnamed namespaces, so other sources can link to it. Digits and a minus
// sign are ASCII and widen one to one: -12 gives "-12".
std::u16string DecimalText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

namespace {

// An empty text is rejected first, so the identifier check gets at least one character.
bool IsEnglishName(const WCHAR* text) {
    const WCHAR* end = text + std::char_traits<char16_t>::length(text);
    return text != end && IsValidAsciiIdentifier(text, end);
}

}  // namespace

// The return value and found answer different questions. False means the expansion must fail; true
// with found false means that a quiet look-up met an unknown class name, which the caller turns
// into a false literal or a dropped line.
bool CEmbeddedExpansion::ResolveTypeName(const std::u16string& name, bool quiet, CDataTypeRef& type,
                                         bool& found) {
    type = CDataTypeRef();
    found = false;
    const KEYWORD_INFO* keyword =
        LookupLangTableEntryByKey(name.c_str(), HashWideText(name.c_str()), 0, kLangIdLast);
    // The keyword ids are ordered, so the tests must run upwards: basic types first, then template
    // types, and a keyword beyond both names no type.
    if (keyword && keyword->id <= kLangIdLastBasicType) {
        type.basicTypeId = m_context.ReadVariableInteger(keyword->id);
    } else if (keyword && keyword->id <= kLangIdLastTemplateType) {
        const TEMPLATE_REPLACEMENT* replacement = m_context.GetTemplateTypeReplacement(m_line, keyword->id);
        // Quiet does not soften this case or the keyword error below; it covers just a name that
        // is neither a keyword nor a known class.
        if (!replacement) return false;
        type.basicTypeId = replacement->basicTypeId;
        type.classElement = replacement->classElement;
    } else if (keyword) {
        Report(m_line, kCompileMsgBadTypeNameText, name.c_str());
        return false;
    } else {
        type.classElement =
            quiet ? m_context.ResolveClassByName(m_line->GetDocPackageElement(), name.c_str(), nullptr)
                  : m_context.ResolveClassForElement(name.c_str(), m_line, true);
        // For a quiet look-up this answers true with found still false; otherwise it answers false
        // and the expansion fails.
        if (!type.classElement) return quiet;
    }
    found = true;
    return true;
}

bool CEmbeddedExpansion::WriteTypeName(const CDataTypeRef& type, bool fullType, bool alone,
                                       std::u16string& text, CMPtrArray& found) {
    // A class goes in as a placeholder and its element is added through found, so this branch
    // cannot fail. A basic type is written directly as the target's own name, and fails when the
    // target has none.
    if (type.classElement) {
        WritePlaceholder(type.classElement, alone, fullType, text, found);
        return true;
    }
    CWString native;
    const WCHAR* name = m_context.GetHelper()->GetNativeTypeName(
        m_context.ReadVariableInteger(type.basicTypeId), nullptr, false, nullptr, false, native);
    if (!name) {
        CWString typeName;
        Report(m_line, kCompileMsgTypeUnsupportedByTarget, type.GetName(typeName));
        return false;
    }
    text += name;
    return true;
}

CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandDataType(const EMBEDDED_MARKER& marker) {
    CDataTypeRef type;
    bool found = false;
    // Drop and boolean markers ask whether the type exists, so a missing class must not be an
    // error for them.
    if (!ResolveTypeName(marker.name, marker.drop || marker.boolean, type, found)) return kFailed;
    std::u16string text;
    CMPtrArray list;
    if (marker.boolean) {
        WriteBoolean(found, text);
    } else if (!found) {
        // Reached just for a drop marker: without drop or boolean the look-up is not quiet, and a
        // missing type has already answered kFailed above.
        return kDropLine;
    } else if (!WriteTypeName(type, marker.kind == kMarkerFullDataType, marker.alone, text, list)) {
        return kFailed;
    }
    Commit(text, list);
    return kDone;
}

bool CEmbeddedExpansion::ReadTestedType(const EMBEDDED_MARKER& marker, CDataTypeRef& type, bool& holds) {
    const std::u16string_view name(marker.name);
    if (name.substr(0, kArgumentTypePrefix.size()) == kArgumentTypePrefix) {
        // For "@pdt<value>" the prefix takes 5 characters, leaving "value>". The closing ">" is
        // removed if it is there and blanks are trimmed, which gives the parameter name "value".
        std::u16string_view inner = name.substr(kArgumentTypePrefix.size());
        if (!inner.empty() && inner.back() == u'>') inner.remove_suffix(1);
        const std::u16string parameterName(TrimBlanks(inner));
        // Arguments exist just at a call, so elsewhere the index stays 0 and the parameter is
        // reported as not found.
        const std::int64_t index = AtCallSite() ? FindParameter(parameterName) : 0;
        if (!index) {
            Report(m_useSite, kCompileMsgParameterNotFound, parameterName.c_str());
            return false;
        }
        const CPrgElement* argument = GetArgument(index);
        if (!argument) {
            Report(m_useSite, kCompileMsgArgumentValueMissing, m_method->GetName(), parameterName.c_str());
            return false;
        }
        // A method reference has no value type to test, so type stays as the caller passed it.
        if (!IsMethodReference(argument)) type = GetNodeType(argument);
    } else {
        bool found = false;
        if (!ResolveTypeName(marker.name, false, type, found)) return false;
    }
    holds = TestHolds(marker.kind, type);
    return true;
}

CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandArgumentMarker(const EMBEDDED_MARKER& marker) {
    const std::int64_t index = AtCallSite() ? FindParameter(marker.name) : 0;
    if (!index) {
        Report(AtCallSite() ? m_useSite : m_line, kCompileMsgParameterNotFound, marker.name.c_str());
        return kFailed;
    }
    // Branches off before the argument is fetched, because a list may be empty: when the call has
    // no argument from this parameter on, the result is an empty text and not an error.
    if (marker.kind == kMarkerArgumentTypes) return ExpandArgumentTypes(marker, index);
    const CPrgElement* argument = GetArgument(index);
    if (!argument) {
        Report(m_useSite, kCompileMsgArgumentValueMissing, m_method->GetName(), marker.name.c_str());
        return kFailed;
    }
    const bool methodReference = IsMethodReference(argument);
    const CDataTypeRef& type = GetNodeType(argument);
    std::u16string text;
    CMPtrArray list;
    switch (marker.kind) {
        case kMarkerConstantText:
        case kMarkerConstantName: {
            CWString value;
            if (!ReadConstantText(argument, value)) {
                Report(m_useSite, kCompileMsgArgumentImmediateOrConstantText, m_method->GetName(),
                       marker.name.c_str());
                return kFailed;
            }
            // A value that is not an English name is reported, but the expansion goes on and the
            // value is still written.
            if (marker.kind == kMarkerConstantName && !IsEnglishName(value.GetText()))
                Report(m_useSite, kCompileMsgArgumentNotEnglishName, m_method->GetName(), marker.name.c_str(),
                       value.GetText());
            text += value.GetText();
            break;
        }
        case kMarkerArgumentDims:
            // A method reference has no dimensions to count. Any other argument is accepted, with
            // the number taken from its type.
            if (methodReference) {
                Report(m_useSite, kCompileMsgArgumentArrayRequired, m_method->GetName(), marker.name.c_str());
                return kFailed;
            }
            text += DecimalText(type.dimensionCount);
            break;
        case kMarkerArgumentLetter:
            text += u'\'';
            // A method reference is written as 'M'; other arguments take the letter of their type,
            // in single quotes as well.
            text += methodReference ? u'M' : GetTypeLetter(type);
            text += u'\'';
            break;
        default:  // @pdt< and @pdt2<
            // The order matters: a method reference is settled before its type is looked at. A
            // class then becomes a category word for kMarkerArgumentKind and a full type
            // placeholder otherwise, and what is left is a basic type.
            if (methodReference) {
                text += u"vmethod";
            } else if (type.classElement && marker.kind == kMarkerArgumentKind) {
                text += CategoryWord(AliasCategoryOf(type.classElement));
            } else if (type.classElement) {
                WritePlaceholder(type.classElement, marker.alone, true, text, list);
            } else {
                CWString native;
                // The literal of an immediate argument is handed over along with its type id, so
                // the helper has the value at hand when it picks the native name. Other arguments
                // pass null.
                const WCHAR* literal = IsImmediateNode(argument) ? argument->GetName() : nullptr;
                const WCHAR* name = m_context.GetHelper()->GetNativeTypeName(
                    m_context.ReadVariableInteger(type.basicTypeId), literal, false, nullptr, false, native);
                if (!name) {
                    CWString typeName;
                    Report(m_useSite, kCompileMsgTypeUnsupportedByTarget, type.GetName(typeName));
                    return kFailed;
                }
                text += name;
            }
    }
    Commit(text, list);
    return kDone;
}

// Writes the types of this argument and those after it, separated by ", ", which suits a parameter
// that takes a variable number of arguments. One unknown or unsupported type fails the whole list
// before the commit.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandArgumentTypes(const EMBEDDED_MARKER& marker,
                                                                    std::int64_t parameterIndex) {
    const int language = m_context.GetTargetLanguage();
    std::u16string text;
    CMPtrArray list;
    for (std::int64_t k = parameterIndex; k <= GetArgumentCount(); ++k) {
        const CPrgElement* argument = GetArgument(k);
        const CDataTypeRef& type = GetNodeType(argument);
        if (k > parameterIndex) text += u", ";
        // Comes after the separator, so the list keeps its commas, and before the type test, which
        // a method reference need not pass.
        if (IsMethodReference(argument)) {
            text += language == kTargetLanguageGo ? u"func()" : u"VOID_FUNC";
            continue;
        }
        if (type.IsNone()) {
            Report(m_useSite, kCompileMsgArgumentValueTypeUnknown, m_method->GetName(), static_cast<int>(k));
            return kFailed;
        }
        if (!WriteTypeName(type, true, marker.alone, text, list)) return kFailed;
        const CPrgElementCompilingData* classData =
            type.classElement ? type.classElement->GetCompilingData() : nullptr;
        // Text passes by reference, and so does a class in the class-like categories that is not a
        // constant class, which constClassType -1 marks. Basic types other than text, and the
        // remaining categories, pass by value.
        const bool byReference =
            IsTextType(type) || (classData && classData->Declaration().constClassType == -1 &&
                                 classData->Declaration().aliasCategory >= 0 &&
                                 classData->Declaration().aliasCategory <= kAliasCategoryNativeStruct);
        // The mark is added to the type just written and for C++ alone: a number followed by a
        // text gives the number's type, then ", ", then the text type with "&".
        if (language == kTargetLanguageCpp && byReference) text += u'&';
    }
    Commit(text, list);
    return kDone;
}
