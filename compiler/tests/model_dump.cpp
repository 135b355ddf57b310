// The dumper of the annotated program model for golden tests.
#include "compiler/tests/model_dump.h"

#include <cstdio>

#include "base/prg_element_kind.h"
#include "base/table_store.h"
#include "compiler/debug_info_object.h"
#include "compiler/tests/test_back_end.h"
#include "model/compile/compile_message_texts.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "port/text_codec.h"

namespace {

// A null pointer is read as an empty text. Line breaks become the two characters \r or \n, so a
// text with several lines still fills one line of the dump. Testing single bytes is enough,
// because in UTF-8 the bytes of a longer sequence never equal CR or LF.
std::string Utf8(const char16_t* text) {
    std::string out;
    for (char c : Utf16ToUtf8(text ? text : u"", std::char_traits<char16_t>::length(text ? text : u""))) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The cast gives the argument the type that %llx expects. The longest result is 18 characters
// ("0x" and 16 digits), which fits the buffer with its terminator.
std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// An element as a reference: its name (or kind) and id.
std::string Ref(const CPrgElement* element) {
    // A null reference prints as "-", so fields that are written unconditionally keep their place.
    // An element of kind 2 without a name and with id 14 becomes "kind2#14"; the id tells apart
    // elements that share a name.
    if (!element) return "-";
    const std::string name = Utf8(element->GetName());
    return (name.empty() ? "kind" + std::to_string(element->GetKind()) : name) + "#" +
           std::to_string(element->GetId());
}

// The kind is the index into the table, so the words must stay in the numeric order of the kind
// constants. The bound is kPrgKindCount and not the length of the table: a new kind needs its word
// here as well.
const char* KindWord(int kind) {
    static const char* const kWords[] = {"text",     "statement", "package", "class",
                                         "constant", "variable",  "method"};
    return kind >= 0 && kind < kPrgKindCount ? kWords[kind] : "?";
}

// Both flag words are written even when zero. The other fields appear only when they differ from
// their unset value (null, empty, 0 or -1), so a golden file stays short and a field that a pass
// begins to fill shows up as a difference.
std::string DataLine(const CPrgElementCompilingData& data) {
    std::string out = "data flags=" + Hex(data.flags) + " flags2=" + Hex(data.flags2);
    if (!data.dataType.IsNone()) {
        CWString name;
        out += " type=" + Utf8(data.dataType.GetNameWithDims(name));
    }
    if (!data.Declaration().outName.IsEmpty()) out += " out=" + Utf8(data.Declaration().outName.GetText());
    if (!data.Extension().altOutName.IsEmpty()) out += " alt=" + Utf8(data.Extension().altOutName.GetText());
    // Unset is -1 here, so a node id of 0 is a real value and is printed.
    if (data.nodeId != -1) out += " node=" + std::to_string(data.nodeId);
    if (data.resolvedElement) out += " resolved=" + Ref(data.resolvedElement);
    if (data.Declaration().relatedElement) out += " related=" + Ref(data.Declaration().relatedElement);
    if (data.Declaration().relatedElement2) out += " related2=" + Ref(data.Declaration().relatedElement2);
    if (data.boundParameter) out += " bound=" + Ref(data.boundParameter);
    if (data.Declaration().relatedElement2) out += " related2=" + Ref(data.Declaration().relatedElement2);
    // The first entry brings the field's label and later ones a comma, so an empty list writes
    // nothing and two entries give " names=a#1,b#2". The array holds untyped pointers; the cast
    // relies on the list holding elements only.
    for (std::int64_t i = 0; i < data.Extension().nameList.GetCount(); ++i)
        out +=
            (i ? "," : " names=") + Ref(static_cast<const CPrgElement*>(data.Extension().nameList.GetAt(i)));
    if (data.sourceElement) out += " source=" + Ref(data.sourceElement);
    if (data.Declaration().baseClass) out += " base=" + Ref(data.Declaration().baseClass);
    if (data.Declaration().aliasCategory != -1)
        out += " alias=" + std::to_string(data.Declaration().aliasCategory);
    if (data.Declaration().constClassType != -1)
        out += " const=" + std::to_string(data.Declaration().constClassType);
    // The words label placementLists by index, so their order has to match the order of that
    // array.
    static const char* const kPlacementWords[] = {"prev", "next", "parent", "child"};
    for (int which = 0; which < 4; ++which) {
        const CMPtrArray& list = data.Extension().placementLists[which];
        if (list.GetCount() == 0) continue;
        out += std::string(" ") + kPlacementWords[which] + "=";
        for (std::int64_t i = 0; i < list.GetCount(); ++i)
            out += (i ? "," : "") + Ref(static_cast<const CPrgElement*>(list.GetAt(i)));
    }
    // Quotes mark where the header and tail end, since such code can contain blanks that would
    // otherwise run into the next field.
    if (!data.Extension().bodyHeader.IsEmpty())
        out += " header='" + Utf8(data.Extension().bodyHeader.GetText()) + "'";
    if (!data.Extension().bodyTail.IsEmpty())
        out += " tail='" + Utf8(data.Extension().bodyTail.GetText()) + "'";
    if (data.Declaration().classPurpose != 0)
        out += " purpose=" + std::to_string(data.Declaration().classPurpose);
    if (data.Declaration().instanceTypeDepth != 0)
        out += " depth=" + std::to_string(data.Declaration().instanceTypeDepth);
    // Dependencies keep their stored order and are not sorted, so a pass that merely adds them in
    // another order changes the dump.
    for (std::int64_t i = 0; i < data.Extension().dependencies.GetCount(); ++i)
        out += (i ? "," : " deps=") +
               Ref(static_cast<const CPrgElement*>(data.Extension().dependencies.GetAt(i)));
    if (data.Declaration().matchingTypeIndex != -1)
        out += " match=" + std::to_string(data.Declaration().matchingTypeIndex);
    if (data.Declaration().requiredTypeMode != -1)
        out += " need=" + std::to_string(data.Declaration().requiredTypeMode);
    if (data.Declaration().returnTypePosition != -1)
        out += " ret=" + std::to_string(data.Declaration().returnTypePosition);
    if (data.Declaration().matchingMethod) out += " match-method=" + Ref(data.Declaration().matchingMethod);
    // Each pair gets its own label, in the order of the store: key k with value v gives "
    // ext:k=v".
    const CTableStore* extensions = data.Extension().extProperties.GetStore();
    for (std::int64_t i = 0; i < extensions->GetCount(); ++i)
        out += " ext:" + Utf8(extensions->GetKeyAt(i)) + "=" + Utf8(extensions->GetValueAt(i));
    if (!data.Extension().parameterDisplayText.IsEmpty())
        out += " shown=" + Utf8(data.Extension().parameterDisplayText.GetText());
    return out;
}

// What the attribute pass attached to a record: the constant it names and a property setting's path.
std::string AttrLine(const CPrgAttribute& record) {
    // The cast is unchecked and relies on the parsed value being a CAttrCompilingData whenever it
    // is set. Without one the result is empty and the attribute's line ends after its value.
    const auto* converted = static_cast<const CAttrCompilingData*>(record.GetParsedValue());
    if (!converted) return "";
    std::string out;
    if (converted->referencedConstant) out += " constant=" + Ref(converted->referencedConstant);
    // Members are joined with points from the first to the last, as in " path=a#4.b#9".
    for (std::int64_t i = 0; i < converted->propertyMembers.GetCount(); ++i)
        out +=
            (i ? "." : " path=") + Ref(static_cast<const CPrgElement*>(converted->propertyMembers.GetAt(i)));
    return out;
}

// Declared ahead because DumpElement and DumpGroup call each other.
void DumpGroup(const CPrgElementGroup* group, const std::string& indent, std::string& out);

// Writes the element's own line first, then its attributes, its compiling data and its child
// groups, each indented below it. The recursion through DumpGroup ends at elements whose groups
// are missing or empty.
void DumpElement(const CPrgElement& e, const std::string& indent, std::string& out) {
    out += indent + KindWord(e.GetKind()) + " " + std::to_string(e.GetId());
    // A raw text statement is shown by its value text, every other element by its name. The value
    // field further down leaves statements out, so this text isn't written twice.
    if (e.GetKind() == kPrgKindStatement && e.GetMethodType() == kPrgStatementRawText)
        out += " raw '" + Utf8(e.GetValueText()) + "'";
    else
        out += " '" + Utf8(e.GetName()) + "'";
    if (e.GetKind() == kPrgKindTextLine) out += " '" + Utf8(e.GetLineText()) + "'";
    if (IsPrgTypedKind(e.GetKind()) && !IsEmptyText(e.GetDataTypeText()))
        out += " type='" + Utf8(e.GetDataTypeText()) + "'";
    if (e.GetKind() != kPrgKindStatement && !IsEmptyText(e.GetValueText()))
        out += " value='" + Utf8(e.GetValueText()) + "'";
    if (e.GetModifiers()) out += " mod=" + Hex(e.GetModifiers());
    // The method type also tells raw text statements apart, as tested above, so it is printed as a
    // method's type for methods only.
    if (e.GetKind() == kPrgKindMethod && e.GetMethodType() != kPrgMethodTypeNone)
        out += " method=" + std::to_string(e.GetMethodType());
    out += "\n";
    // AttrLine's result either is empty or starts with a blank, so it can follow the closing quote
    // directly.
    for (std::int64_t i = 0; i < e.GetAttributeCount(); ++i) {
        const CPrgAttribute* a = e.GetAttributeAt(i);
        out += indent + "  " + Utf8(a->GetName()) + " = '" + Utf8(a->GetValue()) + "'" + AttrLine(*a) + "\n";
    }
    // An element without compiling data gets no such line, while one with untouched data still
    // shows its two flag words. The dump thus tells the two states apart.
    if (const CPrgElementCompilingData* data = e.GetCompilingData())
        out += indent + "  " + DataLine(*data) + "\n";
    // A missing group and an empty one both print nothing, so a pass that merely creates an empty
    // group leaves the dump unchanged. The group number is kept because a method's parameters and
    // its body sit in different groups.
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* child = e.GetChildGroupIfAny(which);
        if (!child || child->IsEmpty()) continue;
        out += indent + "  group" + std::to_string(which) + "\n";
        DumpGroup(child, indent + "    ", out);
    }
}

void DumpGroup(const CPrgElementGroup* group, const std::string& indent, std::string& out) {
    for (std::int64_t i = 0; i < group->GetCount(); ++i) DumpElement(*group->GetAt(i), indent, out);
}

// Every kind other than warning and error counts as "info".
const char* KindName(int kind) {
    switch (kind) {
        case kCompileMessageWarning:
            return "warning";
        case kCompileMessageError:
            return "error";
        default:
            return "info";
    }
}

}  // namespace

// The caller passes the compile's result in; it is not worked out from the error count, so the
// dump shows both side by side. Documents come in project order and messages in the order they
// were recorded.
std::string DumpAnnotatedModel(const CTestProject& project, bool succeeded) {
    std::string out = std::string("result ") + (succeeded ? "success" : "failure") + "\n";
    for (std::int64_t i = 0; i < project.documents.GetCount(); ++i) {
        const CPrgDocDataGroupEntry& entry = project.documents.GetAt(i);
        out += "document '" + Utf8(entry.path) + "' flags=" + Hex(entry.data->GetFlags()) + "\n";
        DumpGroup(&entry.data->GetTopGroup(), "  ", out);
    }
    const CCompileOutput& output = project.output;
    out += "output startup-class=" + Ref(output.startupClass) +
           " startup-method=" + Ref(output.startupMethod) + " default-base=" + Ref(output.defaultBaseClass);
    // The debug counts belong to the same line as the startup elements. That line is ended by the
    // break that opens the messages text below, whether or not there is debug information.
    if (output.debugInfo)
        out += " debug-documents=" + std::to_string(output.debugInfo->GetDocumentRecordCount()) +
               " debug-files=" + std::to_string(output.debugInfo->GetGeneratedFileRecordCount());
    out += "\nmessages errors=" + std::to_string(project.helper.GetErrorCount()) +
           " warnings=" + std::to_string(project.helper.GetWarningCount()) + "\n";
    // The element pointer is only tested, not followed: name and id come from the copies in the
    // message, so printing doesn't depend on the element as it is now.
    for (const RecordedMessage& m : project.helper.messages) {
        const std::string where =
            m.element ? Utf8(m.elementName.c_str()) + "#" + std::to_string(m.elementId) : "-";
        out += std::string("  ") + KindName(m.kind) + " " + where + ": " + Utf8(m.text.c_str()) + "\n";
    }
    return out;
}
