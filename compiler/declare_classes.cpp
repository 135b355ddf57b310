// Declaration passes over classes: duplicate classes (a class named like its package, or two classes of
// one full name) are removed, constant classes are checked and template base classes marked; and the
// method-body tidying that drops empty and comment-only statement lines (run by step 12's walk).
#include <string>
#include <unordered_map>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// Package name, a point and the class name.
void GetFullClassName(const CPrgElement* package, const CPrgElement* cls, CWString& out) {
    out.Assign(package->GetName());
    out.AddChar(u'.');
    out.Append(cls->GetName());
}

// The package name or its first point-separated part.
bool NamesPackage(const CPrgElement* cls, const WCHAR* packageName) {
    // For the package Shop.Orders the class names Shop and Shop.Orders match, while Orders does
    // not. Without a point, find returns npos and substr yields the whole name, so both
    // comparisons are the same. Case counts.
    const std::u16string_view package(packageName);
    const std::u16string_view name(cls->GetName());
    return name == package || name == package.substr(0, package.find(u'.'));
}

// The constant's type text names the class itself, with or without its package.
bool NamesOwnClass(const CPrgElement* cls, const WCHAR* typeText) {
    return cls->HasName(typeText) || cls->MatchesQualifiedClassName(typeText);
}

// Works on child group 1 of the class and may change it: a constant without a type text receives
// the class name as its type. Other kinds of members and constants of a foreign type are only
// reported and stay in place.
void CheckConstantClassMembers(CPrgCompileContext& context, CPrgElement* cls) {
    CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        // Text lines and empty or commented-out members are no declarations, so they may stand in
        // a constant class without a message.
        if (member->IsEmptyOrCommentedOut() || member->GetKind() == kPrgKindTextLine) continue;
        if (member->GetKind() != kPrgKindConstant) {
            ReportCompileMessage(context, member, kCompileMsgConstantClassOnlyConstants, cls->GetName());
        } else if (IsEmptyText(member->GetDataTypeText())) {
            member->SetDataTypeText(cls->GetName());
        } else if (!NamesOwnClass(cls, member->GetDataTypeText())) {
            ReportCompileMessage(context, member, kCompileMsgConstantClassMemberType, cls->GetName(),
                                 member->GetName());
        }
    }
}

int CheckConstAndTemplateClassCallback(CPrgCompileContext& context, CPrgElement* element,
                                       CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void*,
                                       void*) {
    // Elements without compiling data are passed over, because the check writes its results into
    // that data.
    if (data) context.CheckConstAndTemplateClass(element, data);
    return kWalkContinue;
}

}  // namespace

// Gives two messages, one at the offending element and one at the element that already holds the
// name, so that both places can be found.
void CPrgCompileContext::ReportDuplicateName(CPrgElement* element, CPrgElement* other) {
    ReportCompileMessage(*this, element, kCompileMsgDuplicateName, element->GetName());
    ReportCompileMessage(*this, other, kCompileMsgDuplicateNameLocation, other->GetName());
}

// Runs in two passes over the documents, sharing one map of full names. The first pass only enters
// classes of documents that are not compiled; the second checks the compiled ones against these
// and against each other, and removes the later class of each clash. Document order therefore
// decides which compiled class stays.
void CPrgCompileContext::RemoveDuplicateClasses() {
    std::unordered_map<std::u16string, CPrgElement*> classes;  // the first class of each full name
    CWString fullName;
    // Classes of documents kept out of the compile hold their names first; they are not checked
    // against each other.
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        CPrgDocData* document = documents->GetAt(d).data;
        CPrgElement* package = document->GetPackageElement();
        if (!IsDocumentNotCompiled(document) || !package) continue;
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* cls = top.GetAt(i);
            if (cls->GetKind() != kPrgKindClass) continue;
            GetFullClassName(package, cls, fullName);
            // try_emplace leaves an existing entry alone, so the first class of a name remains its
            // holder.
            classes.try_emplace(fullName.GetText(), cls);
        }
    }
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        CPrgDocData* document = documents->GetAt(d).data;
        CPrgElement* package = document->GetPackageElement();
        if (IsDocumentNotCompiled(document) || !package) continue;
        CPrgElementGroup& top = document->GetTopGroup();
        // The index moves on only when the class stays. After a removal the next element has
        // slipped into position i and must be looked at there.
        for (std::int64_t i = 0; i < top.GetCount();) {
            CPrgElement* cls = top.GetAt(i);
            CPrgElement* holder = nullptr;
            if (cls->GetKind() == kPrgKindClass) {
                // Tested before the map, so a class named like its package never becomes the
                // holder of a full name.
                if (NamesPackage(cls, package->GetName())) {
                    holder = package;
                } else {
                    GetFullClassName(package, cls, fullName);
                    // If two compiled documents of package P both declare A, the first enters P.A
                    // and stays; the second finds the entry, and the first class becomes its
                    // holder. A removed class is never in the map, so the map's pointers stay
                    // valid for later messages.
                    const auto [first, isNew] = classes.try_emplace(fullName.GetText(), cls);
                    if (!isNew) holder = first->second;
                }
            }
            if (!holder) {
                ++i;
                continue;
            }
            // Reported before the removal, as the message needs the class and its name.
            ReportDuplicateName(cls, holder);
            top.RemoveElements(i, 1);
        }
    }
}

void CPrgCompileContext::CheckConstAndTemplateClass(CPrgElement* cls, CPrgElementCompilingData* data) {
    const bool constant = cls->IsConstantClass();
    if (constant) {
        int type = -1, literalType = -1;
        cls->GetConstClassType(&type, &literalType);
        data->MakeDeclaration().constClassType = ReadVariableInteger(type);
        data->MakeDeclaration().constClassLiteralType = ReadVariableInteger(literalType);
        CheckConstantClassMembers(*this, cls);
    }
    bool templateBase = false;
    // A missing attribute and one set to false both end the check here; what follows concerns
    // marked template bases only.
    if (!cls->GetBoolAttribute(kAttrNameTemplateBaseClass.text, &templateBase) || !templateBase) return;
    // A class cannot be both: the constant class gets the message and is left without the template
    // base flag.
    if (constant)
        ReportCompileMessage(*this, cls, kCompileMsgTemplateBaseIsConstantClass, cls->GetName());
    else
        data->flags |= PECD_TEMPLATE_BASE;
}

void CPrgCompileContext::CheckConstAndTemplateClasses() {
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, &CheckConstAndTemplateClassCallback, nullptr,
                          nullptr);
}

// Goes from the last statement to the first, so a removal at i does not shift those still to be
// visited. Take a childless statement followed by a comment line whose block holds x and a
// comment: the block moves under the statement and the comment line is dropped. On the statement's
// own turn the recursion removes the inner comment and leaves x.
void TidyStatementGroup(CPrgElementGroup* group) {
    for (std::int64_t i = group->GetCount() - 1; i >= 0; --i) {
        CPrgElement* statement = group->GetAt(i);
        if (statement->GetKind() != kPrgKindStatement) continue;
        const bool blank = IsEmptyOrCommentStatement(statement);
        if (statement->GetChildGroupCount(1) > 0) {
            CPrgElement* previous = i > 0 ? group->GetAt(i - 1) : nullptr;
            // A blank line that owns a block cannot simply be dropped, or its block would go too.
            // The block is handed to the preceding statement only if that one has none; otherwise
            // the blank line stays as its owner and the block is tidied in place.
            if (blank && previous && previous->GetKind() == kPrgKindStatement &&
                previous->GetChildGroupCount(1) == 0) {
                CPrgElementGroup* block = statement->GetChildGroup(1);
                CPrgElementGroup* target = previous->GetChildGroup(1);
                // The moved lines are not tidied here; the preceding statement is visited next and
                // now has children, so they are handled or passed further up then.
                block->MoveElements(0, block->GetCount(), target, target->GetCount());
                ForgetFlatBody(previous);  // the block may bring declarations into it
            } else {
                TidyStatementGroup(statement->GetChildGroup(1));
            }
            statement->ReleaseEmptyChildGroup(1);
        }
        // The children are counted again because the steps above may have emptied the block. A
        // blank line whose block held only comments goes as well, while a statement with text
        // stays even when its block is gone.
        if (blank && statement->GetChildGroupCount(1) == 0) group->RemoveElements(i, 1);
    }
}

void TidyMethodBody(CPrgElement* method) {
    if (method->GetChildGroupCount(1) == 0) return;
    TidyStatementGroup(method->GetChildGroup(1));
    // Tidying can remove every line, and the group is then released so that the method counts as
    // having no body lines.
    method->ReleaseEmptyChildGroup(1);
}
