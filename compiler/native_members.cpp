// Declaration step 17: the rules of alias classes (which only wrap a target-language class) and of
// program-native classes (compiled to a target-language class), and the preparation of embedded methods:
// the mark parsed and checked, the body joined into one code line, the mark's options copied and its
// neighbour names resolved into the placement lists that calls of embedded methods are checked against.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/attr_words.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/embedded_mark.h"
#include "model/prg_element.h"

namespace {

// An embedded method being prepared, with the mark that its neighbour names come from.
struct CInlineMethodInfo {
    CPrgElement* method;
    CPrgEmbeddedMark mark;

    // Either kind of body counts, so the rules that depend on a body treat a loop body like a
    // plain one.
    bool HasBody() const { return (mark.flags & (EMBED_MARK_HAS_BODY | EMBED_MARK_HAS_LOOP_BODY)) != 0; }
    // The before, after, parent and child lists, in the order of the placement lists.
    const CMTextArray& NameList(int which) const {
        // The index here is also the index into the extension's placementLists: 0 before, 1 after,
        // 2 parent, 3 child. Changing the order requires changing kParentList and every reader of
        // those lists.
        const CMTextArray* lists[] = {&mark.prevNames, &mark.nextNames, &mark.parentNames, &mark.childNames};
        return *lists[which];
    }
};
using InlineMethods = std::vector<std::unique_ptr<CInlineMethodInfo>>;

// The position of parentNames in NameList. The parent list is singled out because it has rules of
// its own.
constexpr int kParentList = 2;
constexpr int kPlacementListCount = 4;

// Pairs a flag of the parsed mark with the flag that stands for it in the method's compiling data.
struct MarkOption {
    std::uint32_t markBit;
    std::uint32_t dataBit;
};
// Only options that carry over one to one belong here. Those with a further condition, or stored
// in flags2, are handled in CopyMarkOptions.
constexpr MarkOption kCopiedOptions[] = {
    {EMBED_MARK_HAS_BODY, PECD_EMBED_HAS_BODY},
    {EMBED_MARK_HAS_LOOP_BODY, PECD_EMBED_HAS_LOOP_BODY},
    {EMBED_MARK_NO_END_SEM, PECD_EMBED_NO_END_SEM},
    {EMBED_MARK_REQ_OBJ_PARAM_POINTER, PECD_EMBED_OBJ_PARAM_POINTER},
    {EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER, PECD_EMBED_TEXT_POINTER},
};

// A member written with nothing in it: it takes no part in the rules.
bool IsEmptyMember(const CPrgElement* member) {
    // All conditions must hold: a member with only a type, an initial value or an attribute is
    // still checked.
    return member->GetModifiers() == 0 && IsEmptyText(member->GetDataTypeText()) &&
           IsEmptyText(member->GetValueText()) && IsEmptyText(member->GetLineText()) &&
           member->GetAttributeCount() == 0 && member->IsEmptyOrCommentedOut();
}

bool IsCommentOrEmptyText(const WCHAR* text) {
    // Only a "//" at the very start counts; leading blanks are not skipped.
    return IsEmptyText(text) || (text[0] == u'/' && text[1] == u'/');
}

// A null class or one without compiling data gives -1, which matches neither category tested in
// this code.
std::int32_t AliasCategoryOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data ? data->Declaration().aliasCategory : -1;
}

// A basic type or a constant class, not an array: what an embedded property read method may return.
bool IsPlainEmbeddedPropertyType(const CDataTypeRef& type) {
    if (type.IsArray()) return false;
    // A basic type must lie from 0 up to, but not including, kConversionTypeCount; a negative id,
    // meaning no such type, fails.
    if (!type.classElement) return type.basicTypeId >= 0 && type.basicTypeId < kConversionTypeCount;
    const CPrgElementCompilingData* data = type.classElement->GetCompilingData();
    // A constClassType of -1 marks a class that is not a constant class.
    return data && data->Declaration().constClassType != -1;
}

template <typename Visit>
void ForEachRuledMember(CPrgElement* cls, const Visit& visit) {
    // Members live in child group 1, which may be absent; the class then simply has nothing to
    // check.
    CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
        if (!IsEmptyMember(members->GetAt(i))) visit(members->GetAt(i));
}

// An alias class is recognised by its non-empty output name. It may not be a constant class, its
// base must be an alias class too, and its members are limited to what needs no object state of
// this program's own. Each breach is reported and checking goes on.
void CheckAliasClass(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data) {
    if (data->Declaration().constClassType != -1)
        ReportCompileMessage(context, cls, kCompileMsgAliasIsConstantClass, cls->GetName());
    CPrgElement* base = data->Declaration().baseClass;
    const CPrgElementCompilingData* baseData = base ? base->GetCompilingData() : nullptr;
    if (base && (!baseData || IsEmptyText(baseData->GetAltOutName()))) {
        ReportCompileMessage(context, cls, kCompileMsgAliasClassBaseNotAlias, cls->GetName(),
                             base->GetName());
        // The base is detached after the report, so later walks up the class chain stop here
        // instead of following a base that was refused.
        data->MakeDeclaration().baseClass = nullptr;
    }
    ForEachRuledMember(cls, [&](CPrgElement* member) {
        CPrgElementCompilingData* memberData = member->GetCompilingData();
        const int kind = member->GetKind();
        // Text lines, constants, embedded code and members flagged as interface declarations are
        // exempt from the member rules.
        if (kind == kPrgKindTextLine || kind == kPrgKindConstant || IsEmbeddedCodeElement(member) ||
            (memberData && (memberData->flags2 & PECD_INTERFACE_DECLARATION)))
            return;
        if (kind == kPrgKindVariable) {
            // A variable is accepted only as a name for something that exists in the target class:
            // it needs an output name and may have no initial value. The flag records that
            // acceptance.
            if (IsEmptyText(member->GetValueText()) &&
                member->HasNonEmptyAttribute(kAttrNameOutputName.text, kAttrNameOutputName.hash) &&
                memberData)
                memberData->flags2 |= PECD2_ALIAS_MEMBER;
            else
                ReportCompileMessage(context, member, kCompileMsgAliasMemberVariable, cls->GetName());
        } else if (!member->IsStatic()) {
            ReportCompileMessage(context, member, kCompileMsgAliasClassMembers, cls->GetName());
        }
    });
}

// Called only when the class is not an alias class. A base is refused and detached, virtual and
// event methods are refused, and so are certain members held by value.
void CheckProgramNativeClass(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data) {
    if (data->Declaration().baseClass) {
        ReportCompileMessage(context, cls, kCompileMsgNativeClassWithBase);
        data->MakeDeclaration().baseClass = nullptr;
    }
    ForEachRuledMember(cls, [&](CPrgElement* member) {
        const CPrgElementCompilingData* memberData = member->GetCompilingData();
        if (member->GetKind() == kPrgKindMethod) {
            const int type = member->GetMethodType();
            // The two method checks are independent, so a virtual event method gets both messages.
            if (memberData && (memberData->flags & PECD_VIRTUAL))
                ReportCompileMessage(context, member, kCompileMsgNativeClassVirtualMethod, cls->GetName());
            if (type == kPrgMethodEventDefinition || type == kPrgMethodEventReceiver)
                ReportCompileMessage(context, member, kCompileMsgNativeClassEventMethod, cls->GetName());
            return;
        }
        // Only variables held by value matter below; references are skipped, as are members whose
        // type is not known for lack of compiling data.
        if (!member->IsNonParameterVariable() || (member->GetModifiers() & PRG_MOD_REFERENCE) || !memberData)
            return;
        const CPrgElement* typeClass = memberData->dataType.classElement;
        // AliasCategoryOf gives -1 for a class without data, so such a class is not mistaken for
        // category 0.
        if (typeClass && AliasCategoryOf(typeClass) == 0)
            ReportCompileMessage(context, member, kCompileMsgNativeClassQuarrMember, member->GetName(),
                                 typeClass->GetName(), cls->GetName());
    });
}

// The mark's rules for a method with a return type and for one without a body; every broken rule is
// reported.
bool CheckMarkRules(CPrgCompileContext& context, CPrgElement* method, const CPrgElementCompilingData* data,
                    const CInlineMethodInfo& info) {
    const CPrgEmbeddedMark& mark = info.mark;
    bool valid = true;
    const auto fail = [&](int id) {
        ReportCompileMessage(context, method, id, method->GetName());
        valid = false;
    };
    // A method that returns a value may still have a parent list, but no body and no before, after
    // or child list.
    if (!data->dataType.IsNone() && (info.HasBody() || mark.prevNames.GetCount() > 0 ||
                                     mark.nextNames.GetCount() > 0 || mark.childNames.GetCount() > 0))
        fail(kCompileMsgEmbeddedReturnTypeNotAllowed);
    // A child list, body header and body tail make sense only around a body. A method with a
    // return type, no body and a child list breaks both this rule and the one above, and gets two
    // messages.
    if (!info.HasBody()) {
        if (mark.childNames.GetCount() > 0) fail(kCompileMsgChildListWithoutBody);
        if (!mark.bodyHeader.IsEmpty()) fail(kCompileMsgBodyHeaderWithoutBody);
        if (!mark.bodyTail.IsEmpty()) fail(kCompileMsgBodyTailWithoutBody);
    }
    return valid;
}

// The body's first element becomes the one code line holding the joined text; the others go.
void ReplaceBodyWithCodeLine(CPrgElementGroup* body, const CWString& text) {
    // Needs at least one element in the body. JoinEmbeddedMethodBody guarantees that, as it fails
    // when no text was joined. With a single element the count removed is zero.
    body->RemoveElements(1, body->GetCount() - 1);
    CPrgElement* line = body->GetAt(0);
    // The text of nested lines is already part of the joined text, so keeping the children would
    // put it in the program twice.
    line->ReleaseChildren();
    line->ResetWithName(text.GetText());
    // The flag set below needs compiling data, so a line that has none gets a new record pointing
    // back at its element id.
    if (!line->GetCompilingData()) {
        auto* data = new CPrgElementCompilingData;
        data->lineElementId = line->GetId();
        line->SetCompilingData(data);
    }
    line->GetCompilingData()->flags |= PECD_EMBEDDED_CODE;
}

// Only sets bits and clears none; CheckClassNativeParts clears them for a method that fails.
void CopyMarkOptions(const CPrgEmbeddedMark& mark, CPrgElementCompilingData* data) {
    for (const MarkOption& option : kCopiedOptions)
        if (mark.flags & option.markBit) data->flags |= option.dataBit;
    // The option qualifies the parent list, so it is dropped when the mark names no parent.
    if ((mark.flags & EMBED_MARK_LINEAL_PARENT) && mark.parentNames.GetCount() > 0)
        data->flags |= PECD_EMBED_LINEAL_PARENT;
    // The two text pointer options exclude each other. When a mark sets both, only
    // PECD_EMBED_TEXT_POINTER is kept.
    if ((mark.flags & EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER_U8) &&
        !(mark.flags & EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER))
        data->flags |= PECD_EMBED_TEXT_POINTER_U8;
    if (mark.flags & EMBED_MARK_REQ_CPP_BOOL) data->flags2 |= PECD2_EMBED_CPP_BOOL;
}

// Fills the placement lists of every prepared method from its mark's names: "@none" as one null entry,
// any other name as every prepared method of that mark name.
void ResolvePlacementLists(CPrgCompileContext& context, const InlineMethods& methods) {
    // All names are indexed before any is resolved, so a mark may name a method that comes later
    // in the class. Several methods can share a mark name, and the name then stands for all of
    // them.
    std::unordered_map<std::u16string, std::vector<const CInlineMethodInfo*>> byMarkName;
    for (const auto& info : methods) byMarkName[info->mark.name.GetText()].push_back(info.get());
    for (const auto& info : methods) {
        CPrgElement* method = info->method;
        CPrgElementCompilingData* data = method->GetCompilingData();
        for (int which = 0; which < kPlacementListCount; ++which) {
            CMPtrArray& resolved = data->MakeExtension().placementLists[which];
            // The list is rebuilt from empty, so resolving again does not pile up entries.
            resolved.Free();
            // Keeps each target once per list, even if the mark repeats a name. Null is tracked in
            // the same way, so "@none" written twice gives one null entry.
            std::unordered_set<const CPrgElement*> added;
            const CMTextArray& names = info->NameList(which);
            for (std::int64_t i = 0; i < names.GetCount(); ++i) {
                const std::u16string name = names.GetAt(i);
                if (name == u"@none") {
                    if (added.insert(nullptr).second) resolved.Append(nullptr);
                    continue;
                }
                const auto found = byMarkName.find(name);
                // Only methods of the same class that passed their checks are indexed, so naming
                // one that failed is reported here as well.
                if (found == byMarkName.end()) {

                    ReportCompileMessage(context, method, kCompileMsgEmbeddedMarkNotFound, name.c_str());
                    continue;
                }
                for (const CInlineMethodInfo* target : found->second) {
                    // Both checks concern the parent list alone. If three methods share the named
                    // mark and one is this method, that one is reported and the other two are
                    // still judged and added.
                    if (which == kParentList && target == info.get()) {
                        ReportCompileMessage(context, method, kCompileMsgParentMarkIsSelf, name.c_str());
                    } else if (which == kParentList && !target->HasBody()) {
                        ReportCompileMessage(context, method, kCompileMsgParentMarkWithoutBody, name.c_str(),
                                             target->method->GetName());
                    } else if (added.insert(target->method).second) {
                        resolved.Append(target->method);
                    }
                }
            }
        }
        data->MakeExtension().bodyHeader.Assign(info->mark.bodyHeader.GetText());
        data->MakeExtension().bodyTail.Assign(info->mark.bodyTail.GetText());
    }
}

}  // namespace

// Walks the lines depth first. A line "if (x)" with a nested "y();" becomes two lines, the second
// indented by four spaces. On failure the buffer holds only part of the text and must not be used.
bool CPrgCompileContext::JoinEmbeddedBody(CPrgElementGroup* group, CWString& buffer, int depth) {
    for (std::int64_t i = 0; i < group->GetCount(); ++i) {
        CPrgElement* line = group->GetAt(i);
        const WCHAR* text = line->GetName();
        if (IsCommentOrEmptyText(text)) {
            // An empty or comment line is dropped only when it has no children. Otherwise just its
            // own text is left out, and its nested lines are still joined one level deeper.
            if (!line->HasGroup0Children() && !line->HasChildrenInGroup(1)) continue;
        } else if (!IsEmbeddedCodeElement(line)) {
            // The first line that is not embedded code is reported and ends the whole join, since
            // a body mixed with ordinary statements cannot become one code line.
            ReportCompileMessage(*this, line, kCompileMsgEmbeddedMethodContent);
            return false;
        } else {
            // The break goes before each line but the first, so the text has none at its end. This
            // relies on the caller passing an empty buffer.
            if (!buffer.IsEmpty()) buffer.Append(u"\r\n");
            for (int level = 0; level < depth; ++level) buffer.Append(u"    ");
            buffer.Append(text);
        }
        CPrgElementGroup* block = line->GetChildGroupIfAny(1);
        if (block && !block->IsEmpty() && !JoinEmbeddedBody(block, buffer, depth + 1)) return false;
    }
    return true;
}

// Checks that must hold before the mark is worth reading, then the mark itself. The first failure
// ends the method with one message, and `mark` is filled only by the last step.
bool CPrgCompileContext::PrepareEmbeddedMethod(CPrgElement* method, CPrgElementCompilingData* data,
                                               CPrgEmbeddedMark& mark) {
    const int type = method->GetMethodType();
    // Only plain methods and property getters can be embedded; setters, event methods and the like
    // are refused.
    if (type != kPrgMethodTypeNone && type != kPrgMethodPropertyGetter) {
        ReportCompileMessage(*this, method, kCompileMsgEmbeddedMethodKind, method->GetName());
        return false;
    }
    if (type == kPrgMethodPropertyGetter && !IsPlainEmbeddedPropertyType(data->dataType)) {
        CWString typeName;
        ReportCompileMessage(*this, method, kCompileMsgEmbeddedGetterType, method->GetName(),
                             data->dataType.GetNameWithDims(typeName));
        return false;
    }
    if (data->flags & PECD_VIRTUAL) {
        ReportCompileMessage(*this, method, kCompileMsgEmbeddedMethodVirtual, method->GetName());
        return false;
    }
    CWString error;
    // Any result other than invalid is accepted. The parser's own error text is passed on in the
    // message.
    if (ParseEmbeddedMethodMark(method, mark, &error) == kEmbeddedMarkInvalid) {
        ReportCompileMessage(*this, method, kCompileMsgEmbeddedMarkParseError, kAttrNameInlineMethod.text,
                             error.GetText());
        return false;
    }
    return true;
}

// A missing body and one made only of comments or blank lines both leave the text empty and are
// refused. Success therefore means that child group 1 exists and has an element, which
// ReplaceBodyWithCodeLine needs.
bool CPrgCompileContext::JoinEmbeddedMethodBody(CPrgElement* method, CWString& text) {
    CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    if (body && !body->IsEmpty() && !JoinEmbeddedBody(body, text, 0)) return false;
    if (text.IsEmpty()) {
        ReportCompileMessage(*this, method, kCompileMsgEmbeddedMethodEmpty, method->GetName());
        return false;
    }
    return true;
}

// First the rules for the class itself, then its embedded methods one by one, and last the names
// between them. An output name takes precedence: such a class is checked as an alias class even if
// its category is program-native.
int CPrgCompileContext::CheckClassNativeParts(CPrgElement* cls, CPrgElementCompilingData* data) {
    if (!IsEmptyText(data->GetAltOutName()))
        CheckAliasClass(*this, cls, data);
    else if (data->Declaration().aliasCategory == kAliasCategoryProgramNative)
        CheckProgramNativeClass(*this, cls, data);

    // Owns the prepared methods until their names are resolved. Each sits in its own allocation,
    // so its address stays valid while the vector grows.
    InlineMethods prepared;
    CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* method = members->GetAt(i);
        CPrgElementCompilingData* methodData = method->GetCompilingData();
        if (method->GetKind() != kPrgKindMethod || !methodData || !methodData->IsEmbeddedMethod()) continue;
        auto info = std::make_unique<CInlineMethodInfo>();
        info->method = method;
        // Once the mark is read, its rules and the body are independent checks: both report.
        CWString body;
        bool valid = PrepareEmbeddedMethod(method, methodData, info->mark);
        if (valid) {
            const bool marks = CheckMarkRules(*this, method, methodData, *info);
            // The body is joined first in this expression on purpose: with `marks` on the left, a
            // broken mark rule would short-circuit and hide errors in the body.
            valid = JoinEmbeddedMethodBody(method, body) && marks;
        }
        if (valid) {
            // The body is replaced only after every check has passed, so a method that fails keeps
            // its original lines.
            ReplaceBodyWithCodeLine(method->GetChildGroupIfAny(1), body);
            CopyMarkOptions(info->mark, methodData);
            methodData->flags |= PECD_NO_FLOW_CHECK;
            prepared.push_back(std::move(info));
        } else {
            // A method that fails is compiled as an ordinary one.
            methodData->flags &= ~(PECD_EMBEDDED_METHOD | PECD_EMBED_MARK_OPTIONS);
            // This option lives in the second flag word, so it has to be cleared apart from the
            // others.
            methodData->flags2 &= ~PECD2_EMBED_CPP_BOOL;
        }
    }
    // Must follow the loop: only now is it known which methods passed and can be named as
    // neighbours.
    ResolvePlacementLists(*this, prepared);
    // Errors do not stop the walk, so the remaining classes are checked in the same run.
    return kWalkContinue;
}

namespace {

int CheckClassNativePartsCallback(CPrgCompileContext& context, CPrgElement* cls,
                                  CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void*, void*) {
    // A class without compiling data is passed over, since CheckClassNativeParts uses the data
    // without testing it.
    return data ? context.CheckClassNativeParts(cls, data) : kWalkContinue;
}

}  // namespace

void CPrgCompileContext::CheckAllClassNativeParts() {
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, &CheckClassNativePartsCallback, nullptr,
                          nullptr);
}
