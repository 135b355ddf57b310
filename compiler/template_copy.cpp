// The element-copy step of template instantiation: copies take ids of their own and fresh compiling data
// that names the template base's element they came from, their template types replaced by the
// implementation class's replacement types; and the native-name step, which does the same inside the
// native texts of "@别名" and "@外部基础类".
#include "compiler/template_copy.h"

#include <string>
#include <string_view>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// Serves the element copier in two phases and rewrites type names to suit one implementation
// class. TemplateCopyCallback first hands out ids and later passes the finished copy to
// SetUpCopiedElement, which attaches data and rewrites the declared type; SubstituteNativeNames
// scans native text token by token instead. Both find replacements through GetTemplateReplacement,
// so the implementation's list must be filled before either runs. A missing replacement is
// reported and the work goes on with 整数 in its place.
constexpr std::uint64_t kLowIdMask = 0xFFFFFFFFFFFFull;
constexpr int kCopyNumberShift = 48;
// Written together with one entry in the elements list, so the first placeholder stands for the
// first entry and so on. Appending one without the other would shift the pairing of those that
// follow.
constexpr std::u16string_view kClassPlaceholder = u"@<-=!n!=->";
constexpr std::u16string_view kStandAloneSuffix = u"@<-=!op!=->n";
constexpr std::u16string_view kTypeMarkOpen = u"@dt<";

bool IsTemplateTypeId(int id) { return id >= kLangIdFirstTemplateType && id <= kLangIdLastTemplateType; }

// The name of template type id (10 to 17): 模板类型1 to 模板类型8.
const WCHAR* TemplateTypeName(int id, CWString& buffer) { return CDataTypeRef{id}.GetName(buffer); }

// Messages 386 on the implementation class and 387 on the element of the template base that uses the
// template type no replacement type is given for.
void ReportMissingReplacement(CPrgCompileContext& context, CPrgElement* implementation,
                              CPrgElement* templateBase, CPrgElement* use, int typeId) {
    CWString name;
    TemplateTypeName(typeId, name);
    ReportCompileMessage(context, implementation, kCompileMsgTemplateTypeNotReplaced,
                         implementation->GetName(), templateBase->GetName(), name.GetText());
    ReportCompileMessage(context, use, kCompileMsgTemplateTypeUseLocation, templateBase->GetName(),
                         name.GetText());
}

// The type text of a replacement: a basic type's name or package.class.
void AppendReplacementName(const TEMPLATE_REPLACEMENT* replacement, std::u16string& out) {
    // The class is tested before basicTypeId because a class entry carries -1 there. A null
    // replacement still yields a usable type name.
    CWString name;
    if (!replacement)
        CDataTypeRef{kLangIdInt}.GetName(name);
    else if (replacement->classElement)
        replacement->classElement->GetQualifiedClassName(name);
    else
        CDataTypeRef{replacement->basicTypeId}.GetName(name);
    out += name.GetText();
}

// The parsed type names the template base itself: its name, with no package or the base's package.
bool NamesTemplateBase(const CPrgDataType& type, const CPrgElement* templateBase) {
    // Only a name that parsing left with typeIndex -1, as it does for classes, can be the base. A
    // class of the same name in another package is told apart only when the text spells the
    // package.
    if (type.typeIndex != -1 || !templateBase->HasName(type.name.GetText())) return false;
    const CPrgElement* package = templateBase->GetDocPackageElement();
    return type.package.IsEmpty() || (package && package->HasName(type.package.GetText()));
}

std::size_t SkipSpaces(std::u16string_view text, std::size_t i) {
    while (i < text.size() && text[i] == u' ') ++i;
    return i;
}

// A template type name inside "@dt<" ... ">" (with ", n" allowed before the ">") stands for the whole
// mark: "@dt<" leaves the result, i moves past ">". True when the mark asks for a stand-alone name.
bool TakeTypeMark(std::u16string_view source, std::size_t& i, std::u16string& result) {
    // The caller copies characters as it scans, so the opening mark is already at the end of the
    // result when the type name is recognised. It is therefore looked for there and not in the
    // source.
    if (result.size() < kTypeMarkOpen.size() ||
        std::u16string_view(result).substr(result.size() - kTypeMarkOpen.size()) != kTypeMarkOpen)
        return false;
    std::size_t close = SkipSpaces(source, i);
    bool standAlone = false;
    // For "@dt<模板类型1, n>" close stands at the comma, option lands on the n, and close then moves
    // on to the ">". A comma followed directly by ">" is accepted too, with standAlone left false.
    if (close < source.size() && source[close] == u',') {
        const std::size_t option = SkipSpaces(source, close + 1);
        standAlone = option < source.size() && source[option] == u'n';
        close = SkipSpaces(source, option + (standAlone ? 1 : 0));
    }
    // Without the closing ">" nothing is changed: the opening text stays in the result and i still
    // points just behind the type name, so the rest is scanned as ordinary text.
    if (close >= source.size() || source[close] != u'>') return false;
    result.resize(result.size() - kTypeMarkOpen.size());
    i = close + 1;
    return standAlone;
}

}  // namespace

const TEMPLATE_REPLACEMENT* GetTemplateReplacement(const CPrgElementCompilingData* data, int number) {
    // The list is a byte buffer of consecutive entries, hence the division. The returned pointer
    // goes into that buffer and must not be kept across a refill or append.
    const std::int64_t count =
        data ? data->Extension().replacementTypes.GetSize() / sizeof(TEMPLATE_REPLACEMENT) : 0;
    if (number < 1 || number > count) return nullptr;
    return reinterpret_cast<const TEMPLATE_REPLACEMENT*>(data->Extension().replacementTypes.GetData()) +
           (number - 1);
}

bool TemplateCopyCallback(CPrgElement* element, std::uint64_t sourceId, std::uint64_t* newId,
                          void* copyContext) {
    auto* copy = static_cast<TEMPLATE_COPY_CONTEXT*>(copyContext);
    // Copy number 2 and source id 5 give 0x0002000000000005. Masking drops the top bits of a
    // source id that already has some, so they cannot mix with the new copy number.
    if (!element) {
        *newId = (copy->copyNumber << kCopyNumberShift) | (sourceId & kLowIdMask);
        return true;
    }
    copy->context->SetUpCopiedElement(copy->implementation, copy->templateBase, element, sourceId);
    return true;
}

void CPrgCompileContext::SetUpCopiedElement(CPrgElement* implementation, CPrgElement* templateBase,
                                            CPrgElement* copy, std::uint64_t sourceId) {
    auto* data = new CPrgElementCompilingData;
    // A nested operand takes the id of the root of its group 0 chain, so all operands of one
    // statement share a line id. The ids are those of the copies, not of the template base.
    const CPrgElement* line = copy->GetKind() == kPrgKindStatement ? copy->GetGroup0ChainRoot() : copy;
    data->lineElementId = (line ? line : copy)->GetId();
    copy->SetCompilingData(data);
    // sourceId is the id the element had in the template base's document, so the search must go
    // there; the copy itself has received another id.
    CPrgElement* source = templateBase->GetDocument()->FindElementById(sourceId);
    data->sourceElement = source;
    // The compiling data is attached before this point, so copies whose type needs no rewriting
    // still have their line id.
    if (!source || !IsPrgTypedKind(copy->GetKind()) || IsEmptyText(copy->GetDataTypeText())) return;
    CPrgDataType type;
    if (type.ParseText(copy->GetDataTypeText()) != 0) return;  // reported with the member's type later
    const int id = ReadVariableInteger(type.typeIndex);
    std::u16string text;
    if (IsTemplateTypeId(id)) {
        // Type ids start at 10 and numbers at 1, so id 12 asks for number 3, the third entry of
        // the list.
        const TEMPLATE_REPLACEMENT* replacement =
            GetTemplateReplacement(implementation->GetCompilingData(), id - kLangIdFirstTemplateType + 1);
        if (!replacement) ReportMissingReplacement(*this, implementation, templateBase, source, id);
        AppendReplacementName(replacement, text);
    } else if (NamesTemplateBase(type, templateBase)) {
        // A member declared with the template base's own type becomes one of the implementation
        // class, qualified so that the name does not depend on the package it is read in.
        CWString name;
        implementation->GetQualifiedClassName(name);
        text = name.GetText();
    } else {
        return;
    }
    // The new text so far names only the element type, so the dimensions are put back: 模板类型1[2][]
    // replaced by 整数 becomes 整数[2][]. A dimension of 0 is written as empty brackets.
    for (std::int64_t i = 0; i < type.dimensionCount; ++i) {
        text += u'[';
        if (type.dimensions[i] != 0)
            for (const char digit : std::to_string(type.dimensions[i])) text += static_cast<WCHAR>(digit);
        text += u']';
    }
    copy->SetDataTypeText(text.c_str());
}

// False means either that no name was replaced or that the target has no native name for a basic
// type. In both cases out is untouched, but elements may already hold entries in the second, so a
// caller must discard the list on false.
bool CPrgCompileContext::SubstituteNativeNames(const WCHAR* text, CPrgElement* implementation,
                                               CPrgElement* templateBase, CMPtrArray& elements,
                                               CWString& out) {
    const std::u16string_view source(text);
    const CPrgElementCompilingData* data = implementation->GetCompilingData();
    std::u16string result;
    bool replaced = false;
    for (std::size_t i = 0; i < source.size();) {
        const WCHAR* start = source.data() + i;
        const WCHAR* end = SkipNameTokenInRange(start, source.data() + source.size());
        // Names are compared as whole tokens, so a template type name that is merely part of a
        // longer identifier stays as it is.
        if (!end) {
            result += source[i++];
            continue;
        }
        const std::int64_t length = end - start;
        const KEYWORD_INFO* word =
            LookupLangTableEntry(start, length, kLangIdFirstTemplateType, kLangIdLastTemplateType);
        if (!word && !templateBase->HasName(std::u16string(start, end).c_str())) {
            result.append(start, end);
            i += length;
            continue;
        }
        replaced = true;
        // Must come before TakeTypeMark, which expects i just behind the type name.
        i += length;
        // The template base's own name does not take up a surrounding type mark; such a mark stays
        // in the text.
        if (!word) {
            result += kClassPlaceholder;
            elements.Append(implementation);
            continue;
        }
        const bool standAlone = TakeTypeMark(source, i, result);
        const int id = static_cast<int>(word->id);
        const TEMPLATE_REPLACEMENT* replacement =
            GetTemplateReplacement(data, id - kLangIdFirstTemplateType + 1);
        if (!replacement) ReportMissingReplacement(*this, implementation, templateBase, templateBase, id);
        // Only a class gets the stand-alone suffix. For a basic type the option disappears with
        // the mark and has no further effect.
        if (replacement && replacement->classElement) {
            result += kClassPlaceholder;
            if (standAlone) result += kStandAloneSuffix;
            elements.Append(replacement->classElement);
            continue;
        }
        CWString native, typeName;
        const int basicType = replacement ? replacement->basicTypeId : kLangIdInt;
        const WCHAR* name = GetHelper()->GetNativeTypeName(basicType, nullptr, false, nullptr, false, native);
        if (!name) {
            ReportCompileMessage(*this, templateBase, kCompileMsgTypeUnsupportedByTarget,
                                 CDataTypeRef{basicType}.GetName(typeName));
            return false;
        }
        result += name;
    }
    if (!replaced) return false;
    out.Assign(result.c_str());
    return true;
}
