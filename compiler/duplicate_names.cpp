// Declaration step 15: names unique within their reach. A class's members against each other and against
// the members it inherits (where an inherited virtual method may be overridden), the parameters and local
// declarations of every method against the class's names and the enclosing blocks, and the global methods
// of each package.
#include <unordered_set>

#include "base/prg_element_kind.h"
#include "base/ptr_array.h"
#include "base/string_sort_array.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/seen_names.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

bool IsConstOrVar(const CPrgElement* element) {
    return element->GetKind() == kPrgKindConstant || element->GetKind() == kPrgKindVariable;
}

// GetCompilingFlags gives 0 for an element without compiling data, so such an element is no
// accessor.
bool IsAccessor(const CPrgElement* element) {
    return (GetCompilingFlags(element) & (PECD_PROPERTY_GETTER | PECD_PROPERTY_SETTER)) != 0;
}

bool IsParameter(const CPrgElement* element) { return element->GetMemberCategory() == kPrgCatParameter; }

// A read and a write method of one name, either way round.
bool IsPropertyPair(const CPrgElement* a, const CPrgElement* b) {
    // Two getters or two setters of one name match neither half of the test, so FindNameConflict
    // hands them on to Conflicts as ordinary rivals.
    const std::uint32_t fa = GetCompilingFlags(a), fb = GetCompilingFlags(b);
    return ((fa & PECD_PROPERTY_GETTER) && (fb & PECD_PROPERTY_SETTER)) ||
           ((fa & PECD_PROPERTY_SETTER) && (fb & PECD_PROPERTY_GETTER));
}

bool HaveSamePropertyType(const CPrgElement* a, const CPrgElement* b) {
    const CDataTypeRef* ta = GetPropertyType(a);
    const CDataTypeRef* tb = GetPropertyType(b);
    // When a type is missing, the two agree only if both are missing; one missing type against a
    // present one is a mismatch.
    if (!ta || !tb) return ta == tb;
    return ta->basicTypeId == tb->basicTypeId && ta->classElement == tb->classElement;
}

// Whether the earlier declaration takes the name from the new one. Members and top-level names clash with
// everything but a method against a method's parameter or a local (a local clashes with a property
// method only); parameters and locals clash with everything but methods, of which a local clashes with
// property methods only.
bool Conflicts(const CPrgElement* earlier, const CPrgElement* declaration) {
    if (declaration->IsTopLevelOrClassMember() || !IsConstOrVar(declaration)) {
        // Past this test the earlier name is a parameter or a local, and the new one is a method.
        // A local x then clashes with a getter x, while a parameter x does not.
        if (!IsConstOrVar(earlier) || earlier->IsTopLevelOrClassMember() ||
            declaration->GetKind() != kPrgKindMethod)
            return true;
        return !IsParameter(earlier) && IsAccessor(declaration);
    }
    if (earlier->GetKind() != kPrgKindMethod) return true;
    // The new name is a parameter or a local here, and the earlier one a method. With an ordinary
    // method Size in the class, a local Size is accepted; if Size is a getter, the local clashes,
    // but a parameter Size still does not.
    return !IsParameter(declaration) && IsAccessor(earlier);
}

bool IsEventReceiver(const CPrgElement* method) {
    return method->GetKind() == kPrgKindMethod && method->GetMethodType() == kPrgMethodEventReceiver;
}

bool IsGlobalMethod(const CPrgElement* member) {
    return member->GetKind() == kPrgKindMethod && member->GetMethodType() == kPrgMethodTypeNone &&
           member->IsPublic() && member->IsStatic();
}

}  // namespace

// Returns the position in seen of a declaration that takes the name, or -1. It never adds the new
// declaration: the caller decides that, and CheckClassNames relies on it when it tests the class's
// own name.
std::int64_t CPrgCompileContext::FindNameConflict(CSeenNames& seen, CPrgElement* declaration) {
    const std::uint32_t hash = declaration->GetNameHash();
    for (const std::int64_t position : seen.PositionsOfHash(hash)) {
        CPrgElement* earlier = seen.GetAt(position);
        // The hash only narrows the candidates. Different names can share one, so the name itself
        // is compared too.
        if (!earlier->HasName(declaration->GetName(), hash)) continue;
        if (IsPropertyPair(earlier, declaration)) {
            if (!HaveSamePropertyType(earlier, declaration)) {
                ReportCompileMessage(*this, declaration, kCompileMsgAccessorTypeMismatch,
                                     declaration->GetName());
                ReportCompileMessage(*this, earlier, kCompileMsgOtherAccessorLocation, earlier->GetName());
            }
            // A getter and setter may share their name even when their types disagree, which has
            // just been reported, so the search goes on. With getter P and setter P already seen,
            // a second getter P passes over the setter here and then clashes with the first
            // getter.
            continue;
        }
        if (Conflicts(earlier, declaration)) return position;
    }
    return -1;
}

// Adds the accepted names of one group to seen, in order. Each declaration is tested against what
// is already there: the outer names and the earlier ones of this group. A null group adds nothing,
// and elements from index end on are not looked at.
void CPrgCompileContext::CheckScopeNames(CPrgElementGroup* group, CSeenNames& seen, bool intoBlocks,
                                         std::int64_t end) {
    for (std::int64_t i = 0; group && i < group->GetCount() && i < end; ++i) {
        CPrgElement* element = group->GetAt(i);
        if (element->GetKind() == kPrgKindStatement) {
            // The block takes its names out of seen again before the loop goes on. A name declared
            // in a block may therefore be declared once more after it in the enclosing group, but
            // not before it.
            if (intoBlocks) CheckBlockNames(element, seen);
        } else if (IsPrgDeclarationKind(element->GetKind())) {
            const std::int64_t other = FindNameConflict(seen, element);
            // A rejected duplicate is not appended, so a third declaration of the name is reported
            // against the first one again.
            if (other < 0)
                seen.Append(element);
            else
                ReportDuplicateName(element, seen.GetAt(other));
        }
    }
}

// Checks a method or a block statement on top of the names the caller has gathered and leaves seen
// at the length it had. A method's parameters go in before its body, so its locals are tested
// against them.
void CPrgCompileContext::CheckBlockNames(CPrgElement* owner, CSeenNames& seen) {
    const std::int64_t count = seen.GetCount();
    const bool method = owner->GetKind() == kPrgKindMethod;
    if (method) CheckScopeNames(owner->GetChildGroupIfAny(0), seen);
    // The statements that close a flat body declare nothing.
    CheckScopeNames(
        owner->GetChildGroupIfAny(1), seen, !method || !walker.IsFlatBody(owner),
        method ? walker.FlatBodyDeclarationsEnd(owner) : std::numeric_limits<std::int64_t>::max());
    // Drops this owner's names so that the next method or sibling block can use them again. If
    // seen held 5 names and the method added 2 parameters and 3 locals, it goes from 10 back to 5.
    seen.CutBack(count);
}

// Keys and methods run parallel and are carried from class to class, so global methods of
// different classes and documents meet here. The class name is not part of the key: Run in two
// global classes of package a.b gives a.b.Run twice and is reported.
void CPrgCompileContext::CheckGlobalMethodNames(CPrgElement* cls, CUniqueStringArray& keys,
                                                CMPtrArray& methods) {
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    CWString key;
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* method = members->GetAt(i);
        if (!IsGlobalMethod(method)) continue;
        key.Assign(cls->GetDocument()->GetPackageName());
        key.AddChar(u'.');
        key.Append(method->GetName());
        std::int64_t index = -1;
        // The index serves both outcomes: where the new key went in, or where the equal key
        // already stands.
        if (keys.InsertUnique(key.GetText(), &index) >= 0) {
            // The method must go in at the very index of its key; appending it would pair later
            // keys with the wrong methods.
            methods.InsertPtrAt(index, method);
            continue;
        }
        auto* first = static_cast<CPrgElement*>(methods.GetAt(index));
        ReportCompileMessage(*this, method, kCompileMsgDuplicateGlobalMethod, method->GetName());
        ReportCompileMessage(*this, first, kCompileMsgDuplicateNameLocation, first->GetName());
    }
}

// Judges a member of base that has the same name as a member of cls itself. Two event receivers
// may share a name; otherwise both must be virtual, and the inherited one overridable, equally
// visible and of the same signature.
void CPrgCompileContext::CheckInheritedName(CPrgElement* cls, CPrgElement* base, CPrgElement* inherited,
                                            CPrgElement* own) {
    const std::uint32_t inheritedFlags = GetCompilingFlags(inherited);
    if (IsEventReceiver(inherited) && IsEventReceiver(own)) return;
    if (!(inheritedFlags & PECD_VIRTUAL) || !(GetCompilingFlags(own) & PECD_VIRTUAL)) {
        ReportDuplicateName(inherited, own);
        return;
    }
    if (!(inheritedFlags & PECD_OVERRIDABLE)) {
        ReportCompileMessage(*this, own, kCompileMsgVirtualNotOverridable, cls->GetName(), own->GetName(),
                             base->GetName());
        ReportCompileMessage(*this, inherited, kCompileMsgNotOverridableBaseLocation, inherited->GetName());
    } else if (inherited->IsPublic() != own->IsPublic()) {
        ReportCompileMessage(*this, own, kCompileMsgVirtualVisibilityMismatch, cls->GetName(), own->GetName(),
                             base->GetName());
        ReportCompileMessage(*this, inherited, kCompileMsgVisibilityBaseLocation, inherited->GetName());
    } else {
        if (!HaveSameSignature(inherited, own)) {
            ReportCompileMessage(*this, inherited, kCompileMsgVirtualSignatureMismatch, base->GetName(),
                                 inherited->GetName(), cls->GetName());
            ReportCompileMessage(*this, own, kCompileMsgDuplicateMethodLocation, own->GetName());
        }
        // A valid override ends here, and so does one whose signature differs: that one is
        // reported but stays virtual.
        return;
    }
    // Only the two refused overrides, not overridable or of other visibility, get here. The method
    // then counts as non-virtual in what follows. Its compiling data exists, since the virtual
    // flag was read from it above.
    own->GetCompilingData()->flags &= ~(PECD_VIRTUAL | PECD_OVERRIDABLE);
}

// Builds one list in a fixed order: own members, then inherited ones from the nearest base
// outwards, then each method's parameters and locals on top for as long as that method is checked.
// The bodies come last so that their names meet the inherited ones too.
void CPrgCompileContext::CheckClassNames(CPrgElement* cls, CPrgElementCompilingData* data,
                                         CUniqueStringArray& keys, CMPtrArray& methods) {
    if (data->flags & PECD_GLOBAL_CLASS) CheckGlobalMethodNames(cls, keys, methods);
    CSeenNames seen;
    CheckScopeNames(cls->GetChildGroupIfAny(1), seen);
    // Splits the list: positions below this are the class's own names, those from here on are
    // inherited. With 3 own names, the first inherited one lands at position 3.
    const std::int64_t ownCount = seen.GetCount();
    const std::int64_t other = FindNameConflict(seen, cls);
    if (other >= 0) ReportDuplicateName(cls, seen.GetAt(other));

    // The class itself is in the set from the start, so a circular chain of bases ends at the
    // first class met again.
    std::unordered_set<const CPrgElement*> bases{cls};
    for (CPrgElement* base = data->Declaration().baseClass; base && bases.insert(base).second;) {
        const CPrgElementCompilingData* baseData = base->GetCompilingData();
        const CPrgElementGroup* members = base->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
            CPrgElement* member = members->GetAt(i);
            // Constructors and destructors of a base take no part in the name check of a derived
            // class.
            if (!IsPrgDeclarationKind(member->GetKind()) ||
                (baseData && (member == baseData->Declaration().constructor ||
                              member == baseData->Declaration().destructor)))
                continue;
            const std::int64_t position = FindNameConflict(seen, member);
            if (position < 0)
                seen.Append(member);
            else if (position < ownCount)
                CheckInheritedName(cls, base, member, seen.GetAt(position));
        }
        base = baseData ? baseData->Declaration().baseClass : nullptr;
    }

    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    // Goes over the group and not over seen, so the body of a method rejected as a duplicate is
    // checked as well.
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
        if (members->GetAt(i)->GetKind() == kPrgKindMethod) CheckBlockNames(members->GetAt(i), seen);
}

void CPrgCompileContext::CheckAllClassNames() {
    // Both lists live for the whole walk, which is what makes global method names unique across
    // documents and not just within one class.
    CUniqueStringArray keys;
    CMPtrArray methods;
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        CPrgDocData* document = documents->GetAt(d).data;
        if (walker.skipExcluded && IsDocumentNotCompiled(document)) continue;
        const CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* cls = top.GetAt(i);
            CPrgElementCompilingData* data = cls->GetCompilingData();
            // Classes without compiling data and template bases are left out, so CheckClassNames
            // can use data without a null test.
            if (cls->GetKind() == kPrgKindClass && data && !data->IsTemplateBase())
                CheckClassNames(cls, data, keys, methods);
        }
    }
}
