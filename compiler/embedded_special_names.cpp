// Special names of embedded code ("@sn<...>": where the line stands or comes from, the call's arguments and
// object, escaped characters, temporary names, the startup class) and the package and convention-name
// markers ("@pkg<...>", "@an<...>").
#include <string_view>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_expansion.h"
#include "compiler/statement_nodes.h"
#include "compiler/type_helpers.h"
#include "model/literal_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

constexpr std::u16string_view kRandomNamePrefix = u"rand_name";
constexpr const WCHAR* kStartupClassName = u"启动类";
constexpr const WCHAR* kStartupMethodName = u"启动方法";

struct ESCAPED_CHARACTER {
    std::u16string_view name;
    WCHAR character;
};
// These let embedded code write characters to which the marker scanner gives a meaning, such as
// quotes and angle brackets. The character goes straight to out, which is not scanned again, so
// the quote from "@sn<quot>" does not open a quoted run.
constexpr ESCAPED_CHARACTER kEscapedCharacters[] = {
    {u"quot", u'"'}, {u"apos", u'\''}, {u"lt", u'<'}, {u"gt", u'>'}, {u"nbsp", u' '},
};

// Where a line was copied from (inlined or instantiated), else the line itself.
const CPrgElement* SourceOf(const CPrgElement* line) {
    const CPrgElementCompilingData* data = line->GetCompilingData();
    return data && data->sourceElement ? data->sourceElement : line;
}

const WCHAR* NameOrEmpty(const CPrgElement* element) { return element ? element->GetName() : u""; }

// The ordinal of the nearest element that has a source line, 0 when none.
std::int64_t SourceLineOf(const CPrgElement* element) {
    const CPrgElement* nearest = const_cast<CPrgElement*>(element)->FindNearestWithSourceLine();
    return nearest ? nearest->GetOrdinal() : 0;
}

// "<path>, line, package.class, method", each part only as far as the ones before it exist.
std::u16string DescribeStatement(const std::u16string& path, const CPrgElement* source) {
    std::u16string text = u"<" + path + u">, " + DecimalText(SourceLineOf(source));
    const CPrgElement* package = source->GetDocPackageElement();
    if (!package) return text;
    text += u", ";
    text += package->GetName();
    const CPrgElement* cls = source->GetOwnerClass();
    if (!cls) return text;
    text += u".";
    text += cls->GetName();
    const CPrgElement* method = source->FindEnclosingMethod();
    if (method) text += u", " + std::u16string(method->GetName());
    return text;
}

std::u16string Quoted(const std::u16string& text) {
    CWString quoted;
    QuoteTextLiteral(text.c_str(), quoted);
    return quoted.GetText();
}

CPrgElement* BaseClassOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data ? data->Declaration().baseClass : nullptr;
}

}  // namespace

// Documents are matched by pointer, and one that is not in the list gives an empty path rather
// than an error.
const WCHAR* CPrgCompileContext::GetDocumentPath(const CPrgDocData* document) const {
    for (std::int64_t i = 0; i < documents->GetCount(); ++i)
        if (documents->GetAt(i).data == document) return documents->GetAt(i).path;
    return u"";
}

// Entries without data are passed over. The comparison is exact, and of several documents with the
// same package name the first in the list wins.
CPrgElement* CPrgCompileContext::FindPackageByName(const WCHAR* name) const {
    const std::u16string_view wanted(name);
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        CPrgDocData* document = documents->GetAt(i).data;
        if (document && wanted == document->GetPackageName()) return document->GetPackageElement();
    }
    return nullptr;
}

// The shared last step of names that stand for an element. A null element becomes the given error,
// so callers can pass a lookup's result untested. Otherwise a placeholder is written and Commit
// records it together with its element.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::WriteNameOf(CPrgElement* element,
                                                            const EMBEDDED_MARKER& marker,
                                                            int missingMessage) {
    if (!element) {
        Report(m_line, missingMessage);
        return kFailed;
    }
    std::u16string text;
    CMPtrArray list;
    WritePlaceholder(element, marker.alone, false, text, list);
    Commit(text, list);
    return kDone;
}

// Three places are in play: the current_source_ names and current_statment describe where the line
// was copied from, current_method, current_class, current_package and base_class look at the use
// site, and the _def names at the line itself. Only "this" is handled before the return for check
// mode, so an unknown name is first reported at a real expansion.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandSpecialName(const EMBEDDED_MARKER& marker) {
    const std::u16string& name = marker.name;
    if (name == u"this") {
        if (!m_method) {
            Report(m_line, kCompileMsgSelfMarkOutsideEmbedded);
            return kFailed;
        }
        if (m_method->IsStatic()) {
            Report(m_line, kCompileMsgSelfMarkInStaticEmbedded);
            return kFailed;
        }
        // One expansion may name the call's object once: m_objectUsed stays set, and a second
        // "this" is an error. The flag is set in check mode too, so the mistake already shows at
        // the definition.
        if (m_objectUsed) {
            Report(m_line, kCompileMsgCallObjectUsedTwice, m_method->GetName());
            return kFailed;
        }
        m_objectUsed = true;
        WriteArgumentPlaceholder(0, marker.alone, out);
        return kDone;
    }
    if (m_checkOnly) return kDone;
    const CPrgElement* source = SourceOf(m_line);
    if (name == u"current_source_package")
        return out += Quoted(NameOrEmpty(source->GetDocPackageElement())), kDone;
    if (name == u"current_source_class") return out += Quoted(NameOrEmpty(source->GetOwnerClass())), kDone;
    if (name == u"current_source_method")
        return out += Quoted(NameOrEmpty(source->FindEnclosingMethod())), kDone;
    if (name == u"current_source_file")
        return out += Quoted(m_context.GetDocumentPath(source->GetDocument())), kDone;
    if (name == u"current_source_line") return out += Quoted(DecimalText(SourceLineOf(source))), kDone;
    if (name == u"current_statment")
        return out += Quoted(DescribeStatement(m_context.GetDocumentPath(source->GetDocument()), source)),
               kDone;
    if (name == u"pm_count" || name == u"pm_types") {
        if (!AtCallSite()) {
            Report(m_line, kCompileMsgNotInEmbeddedMethod);
            return kFailed;
        }
        if (name == u"pm_count") return out += DecimalText(GetArgumentCount()), kDone;
        // Builds a quoted text with a letter for each argument in call order: a method reference
        // followed by null gives "MC". These two cases are tested before the type, so such
        // arguments need none.
        std::u16string letters = u"\"";
        for (std::int64_t k = 1; k <= GetArgumentCount(); ++k) {
            const CPrgElement* argument = GetArgument(k);
            const CDataTypeRef& type = GetNodeType(argument);
            if (GetCompilingFlags(argument) & PECD_METHOD_REFERENCE) {
                letters += u'M';
            } else if (IsNullLiteral(argument)) {
                letters += u'C';
            } else if (type.IsNone()) {
                // Reported at the use site, since the argument without a type belongs to the call
                // and not to the embedded line.
                Report(m_useSite, kCompileMsgArgumentTypeUnknown, m_method->GetName(), static_cast<int>(k));
                return kFailed;
            } else {
                letters += GetTypeLetter(type);
            }
        }
        out += letters + u"\"";
        return kDone;
    }
    if (name == u"current_method")
        return WriteNameOf(m_useSite->FindEnclosingMethod(), marker, kCompileMsgNotInMethod);
    if (name == u"current_class")
        return WriteNameOf(m_useSite->GetOwnerClass(), marker, kCompileMsgNotInClass);
    if (name == u"current_package")
        return WriteNameOf(m_useSite->GetDocPackageElement(), marker, kCompileMsgNotInPackage);
    if (name == u"base_class")
        return WriteNameOf(BaseClassOf(m_useSite->GetOwnerClass()), marker, kCompileMsgNoEnclosingBaseClass);
    if (name == u"current_class_def")
        return WriteNameOf(m_line->GetOwnerClass(), marker, kCompileMsgNotInClass);
    if (name == u"current_package_def")
        return WriteNameOf(m_line->GetDocPackageElement(), marker, kCompileMsgNotInPackage);
    if (name == u"base_class_def")
        return WriteNameOf(BaseClassOf(m_line->GetOwnerClass()), marker, kCompileMsgNoEnclosingBaseClass);
    for (const ESCAPED_CHARACTER& escaped : kEscapedCharacters)
        if (name == escaped.name) return out += escaped.character, kDone;
    // The size test must come first, as it makes the index after the prefix valid. Only the digit
    // found there picks the slot, so rand_name12 shares slot 1 with rand_name1, and there are ten
    // slots in all.
    if (name.size() > kRandomNamePrefix.size() &&
        name.compare(0, kRandomNamePrefix.size(), kRandomNamePrefix) == 0 &&
        name[kRandomNamePrefix.size()] >= u'0' && name[kRandomNamePrefix.size()] <= u'9') {
        std::u16string& slot = m_randomNames[name[kRandomNamePrefix.size()] - u'0'];
        // A slot is filled on first use and then kept, so two uses of rand_name3 in one expansion
        // write the same name, while rand_name4 has a slot of its own.
        if (slot.empty()) {
            CWString fresh;
            slot = m_context.NewTempName(fresh);
        }
        out += slot;
        return kDone;
    }
    if (name == u"startup_class" || name == u"startup_method") {
        // An unresolved class fails here without a further message, with m_line given as the last
        // argument. The startup_package branch passes null there instead and leaves the message to
        // WriteNameOf.
        CPrgElement* cls =
            m_context.ResolveClassByName(m_line->GetDocPackageElement(), kStartupClassName, m_line);
        if (!cls) return kFailed;
        // The message is 0 because cls has just been tested, so WriteNameOf cannot reach its
        // error.
        if (name == u"startup_class") return WriteNameOf(cls, marker, 0);
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        CPrgElement* method = members
                                  ? members->FindByName(kStartupMethodName, HashWideText(kStartupMethodName),
                                                        kPrgKindMethod, false)
                                  : nullptr;
        return WriteNameOf(method, marker, kCompileMsgStartupMethodNotFound);
    }
    if (name == u"startup_package") {
        CPrgElement* cls =
            m_context.ResolveClassByName(m_line->GetDocPackageElement(), kStartupClassName, nullptr);
        return WriteNameOf(cls ? cls->GetDocPackageElement() : nullptr, marker,
                           kCompileMsgStartupPackageNotFound);
    }
    Report(m_line, kCompileMsgEmbeddedNameKindNotFound, name.c_str());
    return kFailed;
}

// The options are weighed in a fixed order: "b" writes true or false and cannot fail, then a found
// package is written, then "e" drops the whole text, and what is left is an error. With "be" a
// missing package therefore writes false and nothing is dropped.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandPackage(const EMBEDDED_MARKER& marker) {
    CPrgElement* package = m_context.FindPackageByName(marker.name.c_str());
    std::u16string text;
    CMPtrArray list;
    if (marker.boolean) {
        WriteBoolean(package != nullptr, text);
    } else if (package) {
        WritePlaceholder(package, marker.alone, false, text, list);
    } else if (marker.drop) {
        return kDropLine;
    } else {
        Report(m_line, kCompileMsgPackageNotFound, marker.name.c_str());
        return kFailed;
    }
    Commit(text, list);
    return kDone;
}

// Weighs the options in the same order as ExpandPackage, but a known name is copied as plain text
// without a placeholder. There is no element to record, so it writes straight to out and needs no
// Commit.
CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandConvention(const EMBEDDED_MARKER& marker) {
    const bool known = m_context.LookupConventionName(marker.name.c_str()) != nullptr;
    if (marker.boolean) {
        WriteBoolean(known, out);
    } else if (known) {
        out += marker.name;
    } else if (marker.drop) {
        return kDropLine;
    } else {
        Report(m_line, kCompileMsgConventionNameNotFound, marker.name.c_str());
        return kFailed;
    }
    return kDone;
}
