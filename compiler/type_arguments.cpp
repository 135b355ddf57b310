// Nodes that must name a type: template types replaced by the instantiation's types, basic types and
// classes named plainly or by package path.
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/statement_nodes.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Turns a node that must name a type into a class reference: its compiling data gets a basic type
// id or a class element, plus the PECD_CLASS_REFERENCE flag. CompileTypeArgument tries template
// types first, then basic types, then class names, and the kinds mask decides whether basic types,
// classes or both are accepted. Template types are looked up by GetTemplateTypeReplacement, and
// dotted paths are joined by JoinDottedName before the class lookup. When CompileTypeArgument
// returns 0, a message has already been reported.
constexpr std::uint64_t kBasicTypeKind = 0x10, kClassKind = 0x20;

// The leaves of a "." node joined by points into text; 0 when it is none, else the message id.
int JoinDottedName(const CPrgElement* node, CWString& text) {
    const std::int64_t count = node->GetGroup0Count();
    if (count < 2) return kCompileMsgArgumentCountTooFew;
    for (std::int64_t i = 0; i < count; ++i) {
        const CPrgElement* part = node->GetGroup0ElementAt(i);
        // The lookup runs up to kLangIdLast, so any language word in the path is refused, not just
        // type words. On failure the text is replaced by the offending part alone: if b is refused
        // in a.b.C, it holds b, which the caller puts into its message.
        if (part->GetMethodType() != kPrgStatementLeaf || !IsValidName(part->GetName()) ||
            LookupLangTableEntryByKey(part->GetName(), part->GetNameHash(), 0, kLangIdLast)) {
            text.Assign(part->GetName());
            return kCompileMsgBadTypeNameText;
        }
        if (i > 0) text.AddChar(u'.');
        text.Append(part->GetName());
    }
    return 0;
}

}  // namespace

int CPrgCompileContext::CompileTypeArgument(CPrgElement* node, std::uint64_t kinds) {
    if (IsEmptyText(node->GetName())) {
        ReportCompileMessage(*this, node, kCompileMsgRequiredArgumentOmitted);
        return 0;
    }
    // The lookup stops at kLangIdLastTemplateType, so an entry is either a template type or, below
    // kLangIdFirstTemplateType, handled as a basic type.
    const KEYWORD_INFO* entry =
        LookupLangTableEntryByKey(node->GetName(), node->GetNameHash(), 0, kLangIdLastTemplateType);
    if (entry && entry->id >= kLangIdFirstTemplateType) {
        // Fetched before ResetNodeData touches the node, because the lookup reads the node's
        // sourceElement.
        const TEMPLATE_REPLACEMENT* replacement = GetTemplateTypeReplacement(node, entry->id);
        if (!replacement) return 0;
        // A replacement is a basic type when its id is not -1, otherwise a class. It must fit the
        // mask like a type written out: with kinds 0x20, a template type replaced by a basic type
        // is refused.
        const bool basic = replacement->basicTypeId != -1;
        if ((basic && !(kinds & kBasicTypeKind)) || (!basic && !(kinds & kClassKind))) {
            CDataTypeRef type{replacement->basicTypeId};
            type.classElement = replacement->classElement;
            CWString name;
            ReportCompileMessage(*this, node, kCompileMsgTemplateTypeCategoryMismatch, node->GetName(),
                                 type.GetName(name));
            return 0;
        }
        CPrgElementCompilingData* data = ResetNodeData(node, true);
        data->dataType.basicTypeId = replacement->basicTypeId;
        data->dataType.classElement = replacement->classElement;
        data->flags |= PECD_CLASS_REFERENCE;
        return 1;
    }
    if (entry && (kinds & kBasicTypeKind)) {
        CPrgElementCompilingData* data = ResetNodeData(node, true);
        data->dataType.basicTypeId = ReadVariableInteger(entry->id);
        data->flags |= PECD_CLASS_REFERENCE;
        return 1;
    }
    CWString text;
    if ((kinds & kClassKind) && node->GetMethodType() == kPrgMethodTypeNone && node->HasName(u".")) {
        const int failure = JoinDottedName(node, text);
        if (failure == kCompileMsgArgumentCountTooFew) {
            ReportCompileMessage(*this, node, failure, u".", 2, static_cast<int>(node->GetGroup0Count()));
            return 0;
        }
        if (failure) {
            ReportCompileMessage(*this, node, failure, text.GetText());
            return 0;
        }
        // The node now carries the joined path as its own name, which the class lookup reads. The
        // entry is not looked up again and still belongs to the "." name.
        node->ResetWithName(text.GetText());
    }
    CPrgElement* cls = nullptr;
    // A language word that was not accepted as a basic type is kept from the class lookup and ends
    // in the bad type name message.
    if ((kinds & kClassKind) && !entry && node->GetMethodType() == kPrgStatementLeaf)
        cls = ResolveClassByName(node->GetDocPackageElement(), node->GetName(), nullptr);
    if (!cls) {
        ReportCompileMessage(*this, node, kCompileMsgBadTypeNameText, node->GetName());
        return 0;
    }
    // The lookup may find a class under a name that is neither its own nor its qualified one; the
    // node then takes the class's name.
    if (!cls->HasName(node->GetName()) && !cls->MatchesQualifiedClassName(node->GetName()))
        node->SetName(cls->GetName());
    CPrgElementCompilingData* data = ResetNodeData(node, true);
    data->dataType.classElement = cls;
    data->flags |= PECD_CLASS_REFERENCE;
    return 1;
}

const TEMPLATE_REPLACEMENT* CPrgCompileContext::GetTemplateTypeReplacement(CPrgElement* node, int id) {
    CDataTypeRef templateType{id};
    CWString name;
    templateType.GetName(name);
    const CPrgElementCompilingData* data = node->GetCompilingData();
    CPrgElement* source = data ? data->sourceElement : nullptr;
    const CPrgElement* method = node->FindEnclosingMethod();
    // The node's own source element goes first, and that of the enclosing method is the fallback.
    if (!source && method && method->GetCompilingData()) source = method->GetCompilingData()->sourceElement;
    CPrgElement* cls = node->GetOwnerClass();
    if (!source || !cls || !cls->GetCompilingData()) {
        ReportCompileMessage(*this, node, kCompileMsgTemplateTypeOutsideBase, name.GetText());
        return nullptr;
    }
    const CMMem& list = cls->GetCompilingData()->Extension().replacementTypes;
    const std::int64_t index = id - kLangIdFirstTemplateType;
    // GetSize counts bytes, so index 1 needs room for two whole records. The returned pointer
    // leads into the class's list and is good only while that list stays unchanged.
    if (list.GetSize() >= static_cast<std::int64_t>((index + 1) * sizeof(TEMPLATE_REPLACEMENT)))
        return reinterpret_cast<const TEMPLATE_REPLACEMENT*>(list.GetData()) + index;
    CPrgElement* templateBase = source->GetOwnerClass();
    const WCHAR* baseName = templateBase ? templateBase->GetName() : u"";
    // Two messages show both ends: the class that gives no replacement, and the source element
    // that uses the template type.
    ReportCompileMessage(*this, cls, kCompileMsgTemplateTypeNotReplaced, cls->GetName(), baseName,
                         name.GetText());
    ReportCompileMessage(*this, source, kCompileMsgTemplateTypeUseLocation, baseName, name.GetText());
    return nullptr;
}
