// The declaration pass over every element: comment and misplaced lines go, "@begin"/"@end" blocks turn
// their lines into embedded code, names and attribute records are checked, and every element that stays
// gets fresh compiling data.
#include <string_view>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "base/text_property_table.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_line.h"
#include "model/prg_element.h"

namespace {

constexpr std::int64_t kScratchInsideBlock = 0x1;

// The "@可插入程序类" value lists "embeddable_class" among the comma-separated entries of its "type" key.
bool IsEmbeddableProgramClass(const CPrgElement* element) {
    CWString value;
    if (!element->GetAttributeValueText(kAttrNameInsertableProgram.text, kAttrNameInsertableProgram.hash,
                                        value))
        return false;
    CUniqueTextPropertyTable properties;
    if (!properties.LoadFromText(value.GetText())) return false;
    std::u16string_view types = properties.GetValue(u"type", u"");
    while (!types.empty()) {
        const std::size_t comma = std::min(types.find(u','), types.size());
        std::u16string_view entry = types.substr(0, comma);
        while (!entry.empty() && entry.front() <= u' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() <= u' ') entry.remove_suffix(1);
        if (entry == u"embeddable_class") return true;
        types.remove_prefix(std::min(comma + 1, types.size()));
    }
    return false;
}

// Event declarations, property accessors and property variables are public whatever the user wrote.
bool MustBePublic(const CPrgElement* element) {
    if (element->GetKind() == kPrgKindMethod) {
        const int type = element->GetMethodType();
        return type == kPrgMethodEventDefinition || type == kPrgMethodPropertyGetter ||
               type == kPrgMethodPropertySetter;
    }
    return element->GetKind() == kPrgKindVariable && element->IsPropertyVariable();
}

// The checks of a declaration's name and modifiers; false when it is removed.
bool DeclareDeclaration(CPrgCompileContext& context, CPrgElement* element) {
    if (MustBePublic(element) && !element->IsPublic()) {
        ReportCompileMessage(context, element, kCompileMsgMadePublicByKind);
        element->SetModifiers(element->GetModifiers() | PRG_MOD_PUBLIC);
    }
    const WCHAR* name = element->GetName();
    if (element->NameIsKeyword()) {
        ReportCompileMessage(context, element, kCompileMsgMemberNameIsKeyword, name);
        return false;
    }
    if (element->GetKind() == kPrgKindPackage) {
        if (!IsDottedNameWithPoint(name)) {
            ReportCompileMessage(context, element, kCompileMsgBadPackageFullName, name);
            element->SetName(kDefaultPackageName);
        }
    } else if (!IsValidName(name)) {
        ReportCompileMessage(context, element, kCompileMsgBadMemberName, name);
        return false;
    }
    if (IsReservedPrefixName(element->GetName())) {
        ReportCompileMessage(context, element, kCompileMsgReservedNamePrefix, element->GetName());
        return false;
    }
    const int kind = element->GetKind();
    if ((kind == kPrgKindConstant || kind == kPrgKindVariable) && !element->IsTopLevelOrClassMember())
        element->SetModifiers(element->GetModifiers() & ~PRG_MOD_PUBLIC);
    return !(kind == kPrgKindClass && IsEmbeddableProgramClass(element));
}

// A statement named by a word of the language in the wrong form is cleared; a lone empty operand goes.
void DeclareStatement(CPrgCompileContext& context, CPrgElement* statement) {
    const int id = statement->GetKeywordId();
    const bool leaf = statement->GetMethodType() == kPrgStatementLeaf;
    if (id >= 0 && (leaf ? id >= kLangIdFirstOperator : id < kLangIdFirstOperator)) {
        ReportCompileMessage(context, statement, kCompileMsgBadMemberName, statement->GetName());
        statement->ResetStatement();
        ++context.linesLeftForEmbeddedStep;
        return;
    }
    if (statement->GetGroup0Count() == 1 && IsEmptyText(statement->GetGroup0ElementAt(0)->GetName())) {
        statement->GetChildGroup(0)->RemoveElements(0, 1);
        statement->ReleaseEmptyChildGroup(0);
    }
}

// Every part between the points a valid name.
bool AreValidNameParts(std::u16string_view rest) {
    for (std::size_t point; (point = rest.find(u'.')) != std::u16string_view::npos;
         rest.remove_prefix(point + 1))
        if (!IsValidName(std::u16string(rest.substr(0, point)).c_str())) return false;
    return IsValidName(std::u16string(rest).c_str());
}

// The name a record's name rule looks at: after "@" up to its last point (a platform's attribute names
// may have points of their own, "@安卓.窗口.布局"), else every part of a property path ("字体.大小"); each
// part a valid name.
bool HasValidAttributeName(const WCHAR* name) {
    if (name[0] != u'@') return AreValidNameParts(name);
    std::u16string_view part(name + 1);
    if (const std::size_t point = part.rfind(u'.'); point != std::u16string_view::npos)
        part = part.substr(0, point);
    return AreValidNameParts(part);
}

void CheckAttributeRecords(CPrgCompileContext& context, CPrgElement* element) {
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        if (record->IsEmptyOrCommentedOut()) {
            element->RemoveAttributes(i, 1);
        } else if (!HasValidAttributeName(record->GetName())) {
            ReportCompileMessage(context, element, kCompileMsgBadAttrNameFormat, element->GetName(),
                                 record->GetName());
            element->RemoveAttributes(i, 1);
        } else if (IsEmptyText(record->GetValue())) {
            ReportCompileMessage(context, element, kCompileMsgEmptyAttributeIgnored, element->GetName(),
                                 record->GetName());
            element->RemoveAttributes(i, 1);
        }
    }
}

// Text lines: "@begin" and "@end" open and close a block whose lines are embedded code; false when the
// line goes.
bool DeclareTextLine(CPrgElement* line, std::int64_t* scratch) {
    if (IsEmptyText(line->GetLineText())) return false;
    if (line->GetBlockMark() == kPrgBlockMarkBegin || line->GetBlockMark() == kPrgBlockMarkEnd) {
        if (line->GetBlockMark() == kPrgBlockMarkBegin)
            *scratch |= kScratchInsideBlock;
        else
            *scratch &= ~kScratchInsideBlock;
        return false;
    }
    if ((*scratch & kScratchInsideBlock) && !IsEmbeddedTargetLine(line)) {
        CWString text(u"@ ");
        text.Append(line->GetLineText());
        line->SetLineText(text.GetText());
    }
    return true;
}

// The line of an operand is its parent's: the walk gave the parent its data just before (this climbs one
// level where the chain's root is many levels up). Statements and their nodes, most of a program's records
// and freed with their method bodies, take theirs from the record chunks.
void AttachFreshCompilingData(CPrgElement* element) {
    auto* data = IsPrgDeclarationKind(element->GetKind()) ? new CPrgElementCompilingData
                                                          : CPrgElementCompilingData::NewForStatement();
    if (const CPrgElement* parent = element->GetParentIfInGroup0()) {
        data->lineElementId = parent->GetCompilingData()->lineElementId;
    } else {
        data->lineElementId = element->GetId();
    }
    element->SetCompilingData(data);
}

constexpr std::uint32_t kDeclareWalkFlags = WALK_ALLOW_REMOVAL | WALK_STATEMENT_OPERANDS;

int DeclareElementCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                           std::int64_t, std::int64_t* scratch, void*, void*) {
    return context.DeclareElement(element, scratch);
}

}  // namespace

int CPrgCompileContext::DeclareElement(CPrgElement* element, std::int64_t* scratch) {
    const int kind = element->GetKind();
    if (kind == kPrgKindTextLine && !DeclareTextLine(element, scratch)) return kWalkRemove;
    if (!IsEmbeddedTargetLine(element)) {
        if (kind == kPrgKindTextLine) return kWalkRemove;
        if (element->IsCommentOrNoName()) {
            if (kind != kPrgKindStatement || IsStatementWithEmptyBlock(element)) return kWalkRemove;
            element->ResetStatement();
            ++linesLeftForEmbeddedStep;
        } else if (IsPrgDeclarationKind(kind)) {
            if (!DeclareDeclaration(*this, element)) return kWalkRemove;
        } else if (kind == kPrgKindStatement) {
            DeclareStatement(*this, element);
        }
        CheckAttributeRecords(*this, element);
        if (!CheckCompileCondition(element)) return kWalkRemove;
    } else {
        ++linesLeftForEmbeddedStep;
    }
    AttachFreshCompilingData(element);
    return kWalkContinue;
}

void CPrgCompileContext::DeclareElements() {
    walker.ForEachElement(kPrgKindAny, kDeclareWalkFlags, &DeclareElementCallback, nullptr, nullptr);
}

void CPrgCompileContext::DeclareDocument(std::int64_t index) {
    walker.ForEachElementOf(index, kPrgKindAny, kDeclareWalkFlags, &DeclareElementCallback, nullptr, nullptr);
}
