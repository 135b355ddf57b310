// Declaration step 8: the alias category of every class (with the value range of a native integer
// alias), every embedded target line turned into a one-leaf code line marked as embedded code, and the
// lines that define embedded macros defined.
#include <string>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_line.h"
#include "compiler/embedded_macros.h"
#include "model/alias_type_attr.h"
#include "model/number_parse.h"
#include "model/prg_element.h"

namespace {


bool ParseBound(std::u16string part, std::int64_t& out) {
    while (!part.empty() && part.front() <= u' ') part.erase(0, 1);
    while (!part.empty() && part.back() <= u' ') part.pop_back();
    int hex = 0;
    return ParseInt64Text(part.c_str(), out, &hex);
}

// "min" or "min, max" into the data's bounds (absent parts stay the 64-bit limits); false when a part
// does not parse or the maximum lies below the minimum.
bool ReadValueRange(const std::u16string& text, CPrgElementCompilingData* data) {
    std::int64_t minimum = INT64_MIN, maximum = INT64_MAX;
    const std::size_t comma = text.find(u',');
    if (!ParseBound(text.substr(0, comma), minimum)) return false;
    if (comma != std::u16string::npos && !ParseBound(text.substr(comma + 1), maximum)) return false;
    if (maximum < minimum) return false;
    data->MakeDeclaration().valueRangeMin = minimum;
    data->MakeDeclaration().valueRangeMax = maximum;
    return true;
}

void SetAliasTypeCategory(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data) {
    if (!cls->HasAttribute(kAttrNameAlias)) {
        ReportCompileMessage(context, cls, kCompileMsgAliasTypeWithoutAlias);
        return;
    }
    int aliasType = -1;
    cls->GetNumberAttribute(kAttrNameAliasType.text, kAttrNameAliasType.hash,
                            LookupAttrDefById(kAliasTypeAttrId), &aliasType);
    if (aliasType < 0 || aliasType > 5) {
        ReportCompileMessage(context, cls, kCompileMsgBadAliasType);
        return;
    }
    data->MakeDeclaration().aliasCategory = kAliasTypeCategories[aliasType];
    if (data->Declaration().aliasCategory != kAliasCategoryNativeInteger) return;
    CWString range;
    if (!cls->GetAttributeValueText(kAttrNameValidRange.text, kAttrNameValidRange.hash, range)) {
        ReportCompileMessage(context, cls, kCompileMsgMissingValueRange);
        return;
    }
    range.Trim();
    if (!ReadValueRange(range.GetText(), data))
        ReportCompileMessage(context, cls, kCompileMsgBadValueRange, range.GetText());
}

void SetAliasCategory(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data) {
    data->MakeDeclaration().aliasCategory = 0;
    if (cls->HasAttribute(kAttrNameAliasType)) {
        SetAliasTypeCategory(context, cls, data);
    } else if (cls->IsConstantClass()) {
        data->MakeDeclaration().aliasCategory = kAliasCategoryConstantClass;
        if (cls->HasAttribute(kAttrNameNativeClass))
            ReportCompileMessage(context, cls, kCompileMsgNativeClassConstant);
    } else if (cls->HasAttribute(kAttrNameNativeClass)) {
        data->MakeDeclaration().aliasCategory = kAliasCategoryProgramNative;
        if (cls->HasAttribute(kAttrNameAlias))
            ReportCompileMessage(context, cls, kCompileMsgNativeClassAlias);
    }
}

int DefineEmbeddedLineCallback(CPrgCompileContext& context, CPrgElement* element,
                               CPrgElementCompilingData* data, std::int64_t index, std::int64_t*, void*,
                               void*) {
    return data ? context.DefineEmbeddedLine(element, data, index) : kWalkContinue;
}

}  // namespace

int CPrgCompileContext::DefineEmbeddedLine(CPrgElement* element, CPrgElementCompilingData* data,
                                           std::int64_t index) {
    const int kind = element->GetKind();
    if (kind == kPrgKindClass) {
        SetAliasCategory(*this, element, data);
        return kWalkContinue;
    }
    if (IsEmbeddedTargetLine(element)) {
        CWString code;
        if (IsEmptyText(GetEmbeddedCode(element, code, *environment))) return kWalkRemove;
        const WCHAR* definition = nullptr;
        if (MatchSpecialAttrPrefix(code.GetText(), &definition) == kSpecialAttrDefMacro)
            return DefineEmbeddedMacro(*this, element, data, definition, index);
        element->ResetWithName(code.GetText());
        data->flags |= PECD_EMBEDDED_CODE;
        ++embeddedCodeLinesMade;
        return kWalkContinue;
    }
    if (IsPrgDeclarationKind(kind) || (kind == kPrgKindStatement && !element->IsCommentOrNoName()))
        return kWalkContinue;
    if (kind == kPrgKindStatement && !IsStatementWithEmptyBlock(element)) {
        element->ResetStatement();
        return kWalkContinue;
    }
    return kWalkRemove;
}

// Every other element is left as it is: without a line the declaration step kept for this one, only the
// classes need a visit, and such a walk reads no method body.
void CPrgCompileContext::DefineEmbeddedLines() {
    const int kind = linesLeftForEmbeddedStep > 0 ? kPrgKindAny : kPrgKindClass;
    walker.ForEachElement(kind, WALK_ALLOW_REMOVAL, &DefineEmbeddedLineCallback, nullptr, nullptr);
}
