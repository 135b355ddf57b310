// Which declaration a name denotes: locals and members of a class chain with the access and static
// rules, methods of a class chain and of global classes, methods named by a class path, the constant an
// initial value names; class derivation and method signatures.
#include <algorithm>
#include <string_view>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/class_chain_guard.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// Each chain walk in these lookups moves up by this link. A class without compiling data counts as
// having no base, so the walk ends there.
CPrgElement* BaseOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return data ? data->Declaration().baseClass : nullptr;
}

// Members of the searched class are visible when public, when access is ignored, or when the searched
// class is the accessing class or one of its bases.
bool MayAccess(const CPrgElement* member, const CPrgElement* searched, const CPrgElement* accessing,
               bool ignoreAccess) {
    // FindFirstMember passes the chain class it has reached as `searched`, not the class the
    // search began with. If C derives from B, code in C sees the non-public members of B, but code
    // in B does not see those of C. With a null accessing class only public members pass, unless
    // access is ignored.
    return ignoreAccess || member->IsPublic() || IsClassDerivedFrom(accessing, searched);
}

// A constant or variable, or a property method of the direction the mode asks for: mode m finds a write
// method when m exceeds its static bit and a read method otherwise.
bool IsMemberCandidate(const CPrgElement* member, bool staticContext, int mode, bool classMethodsToo) {
    const int kind = member->GetKind();
    // Constants are exempt because they need no object; a variable or method must be static to be
    // reached from a static context.
    if (staticContext && kind != kPrgKindConstant && !member->IsStatic()) return false;
    if (kind == kPrgKindConstant || kind == kPrgKindVariable) return true;
    // Non-static methods were already refused above for a static context, so here classMethodsToo
    // decides about the static ones.
    if (kind != kPrgKindMethod || (staticContext && !classMethodsToo)) return false;
    // Mode 0 takes a getter and mode 2 a setter, for static and instance methods alike. Mode 1
    // splits them: an instance method (bit 0) must be a setter since 1 > 0, while a static one
    // (bit 1) must be a getter since 1 <= 1.
    const int staticBit = member->IsStatic() ? 1 : 0;
    const std::uint32_t flags = GetCompilingFlags(member);
    // A method with neither property flag fails both tests, so an ordinary method is not found
    // where a value name is looked up.
    return ((flags & PECD_PROPERTY_SETTER) && mode > staticBit) ||
           ((flags & PECD_PROPERTY_GETTER) && mode <= staticBit);
}

// The filter for calls. Property methods are left out because they are reached as names through
// IsMemberCandidate. Constructors and destructors are not filtered here; FindMethodByName refuses
// them after the search.
bool IsCallableMethod(const CPrgElement* member, bool staticOnly) {
    if (member->GetKind() != kPrgKindMethod) return false;
    const int type = member->GetMethodType();
    if (type == kPrgMethodPropertyGetter || type == kPrgMethodPropertySetter) return false;
    return !staticOnly || member->IsStatic();
}

// Stricter than IsCallableMethod: a global method is called without an object and from outside its
// class chain, so it must be both static and public, and of the plain method type.
bool IsGlobalMethod(const CPrgElement* member) {
    return member->GetKind() == kPrgKindMethod && member->GetMethodType() == kPrgMethodTypeNone &&
           member->IsPublic() && member->IsStatic();
}

}  // namespace

// A class counts as derived from itself, which is what lets MayAccess admit a class to its own
// non-public members. Null arguments and elements that are not classes give false, so callers may
// pass an absent class.
bool IsClassDerivedFrom(const CPrgElement* derived, const CPrgElement* base) {
    if (!derived || !base || derived->GetKind() != kPrgKindClass || base->GetKind() != kPrgKindClass)
        return false;
    // The guard ends the walk at a class it has already met. Without it a circular declaration, A
    // based on B and B based on A, would loop forever.
    CClassChainGuard seen;
    for (const CPrgElement* cls = derived; cls && seen.FirstVisit(cls); cls = BaseOf(cls))
        if (cls == base) return true;
    return false;
}

// Compares the method's own data type, the number of group 0 elements and their types in order;
// names play no part. If either side lacks compiling data the types are unknown, and the answer is
// false.
bool HaveSameSignature(const CPrgElement* a, const CPrgElement* b) {
    const CPrgElementCompilingData* dataA = a->GetCompilingData();
    const CPrgElementCompilingData* dataB = b->GetCompilingData();
    if (!dataA || !dataB || a->GetGroup0Count() != b->GetGroup0Count()) return false;
    if (!dataA->dataType.IsSameType(dataB->dataType)) return false;
    for (std::int64_t i = 0; i < a->GetGroup0Count(); ++i) {
        const CPrgElementCompilingData* p = a->GetGroup0ElementAt(i)->GetCompilingData();
        const CPrgElementCompilingData* q = b->GetGroup0ElementAt(i)->GetCompilingData();
        if (!p || !q || !p->dataType.IsSameType(q->dataType)) return false;
    }
    return true;
}

// The nearest class with an accepted member wins, so a derived member hides a base member of the
// same name. A member that fails the access check or the filter hides nothing: the walk goes on to
// the base class.
CPrgElement* CPrgCompileContext::FindFirstMember(const CPrgElement* searched, const CPrgElement* accessing,
                                                 const WCHAR* name, std::uint32_t hash, bool ignoreAccess,
                                                 MemberFilter filter) {
    CClassChainGuard seen;
    for (const CPrgElement* cls = searched; cls && seen.FirstVisit(cls); cls = BaseOf(cls)) {
        // `cls` is captured by reference, so access is judged against the current link of the
        // chain and not against the class the search started from.
        const auto accessibleAndAccepted = [&](const CPrgElement* candidate) {
            return MayAccess(candidate, cls, accessing, ignoreAccess) && filter(candidate);
        };
        CPrgElement* member = memberIndex.Find(cls, name, hash, accessibleAndAccepted);
        if (member) return member;
    }
    return nullptr;
}

// The name search for values: the walk and the access rule come from FindFirstMember, and the
// static, mode and kind rules are added as its filter.
CPrgElement* CPrgCompileContext::FindMemberInClassChain(const CPrgElement* accessing,
                                                        const CPrgElement* searched, const WCHAR* name,
                                                        std::uint32_t hash, bool ignoreAccess,
                                                        bool staticContext, int mode, bool classMethodsToo) {
    return FindFirstMember(searched, accessing, name, hash, ignoreAccess, [&](const CPrgElement* member) {
        return IsMemberCandidate(member, staticContext, mode, classMethodsToo);
    });
}

// Searches from the inside out: a local hides any member of the same name, and members are tried
// only when no local matches. The static context comes from the method around the element, not
// from the caller.
CPrgElement* CPrgCompileContext::FindNameInScope(const CPrgElement* accessing, const CPrgElement* element,
                                                 const WCHAR* name, std::uint32_t hash, bool ignoreAccess,
                                                 int mode, bool classMethodsToo) {
    if (CPrgElement* local = localScopes.Find(element, name, hash)) return local;
    CPrgElement* method = nullptr;
    CPrgElement* cls = nullptr;
    if (element->GetKind() == kPrgKindStatement) {
        FindPlaceOf(element, method, cls);  // a statement is no method: its nearest one lies above
    } else {
        method = element->GetOwnerMethod(true);
        cls = element->GetOwnerClass();
    }
    // An element outside any method, such as a class member itself, has no static method around it
    // and is treated as a non-static context.
    const bool staticContext = method && method->IsStatic();
    if (!cls) return nullptr;
    return FindMemberInClassChain(accessing, cls, name, hash, ignoreAccess, staticContext, mode,
                                  classMethodsToo);
}

// One pass over the global classes, either those of the given package or those of all others, as
// samePackage says. At most one method per class is appended, and existing entries of `found` are
// kept.
void CPrgCompileContext::FindGlobalMethods(const CPrgElement* package, const CPrgElement* searched,
                                           const WCHAR* name, std::uint32_t hash, bool samePackage,
                                           CMPtrArray& found, bool firstOnly) {
    std::uint32_t packageHash = 0;
    const WCHAR* packageName = package ? package->GetName() : nullptr;
    if (package) packageHash = package->GetNameHash();
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        const CPrgDocData* document = documents->GetAt(i).data;
        const CPrgElement* docPackage = document->GetPackageElement();
        // Documents are matched by package name as well as by element, because several documents
        // can belong to one package. With a null package no document is inside it, so only a pass
        // with samePackage false can find something.
        const bool inPackage =
            package && docPackage && (docPackage == package || docPackage->HasName(packageName, packageHash));
        if (inPackage != samePackage) continue;
        const CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t j = 0; j < top.GetCount(); ++j) {
            const CPrgElement* cls = top.GetAt(j);
            if (cls->GetKind() != kPrgKindClass || !(GetCompilingFlags(cls) & PECD_GLOBAL_CLASS)) continue;
            // A global class need not be public for callers in its own package. Classes in the
            // searched class's own chain are skipped because FindMethod has already walked that
            // chain.
            if ((!samePackage && !cls->IsPublic()) || IsClassDerivedFrom(searched, cls)) continue;
            CPrgElement* method = memberIndex.Find(cls, name, hash, &IsGlobalMethod);
            if (!method) continue;
            found.Append(method);
            if (firstOnly) return;
        }
    }
}

// Three stages, each tried only when the one before found nothing: the class chain, the global
// classes of the same package, then those of other packages. A nearer method therefore hides a
// global one without causing an ambiguity.
CPrgElement* CPrgCompileContext::FindMethod(const CPrgElement* package, const CPrgElement* accessing,
                                            const CPrgElement* searched, const WCHAR* name,
                                            std::uint32_t hash, bool ignoreAccess, bool staticOnly,
                                            bool searchGlobal, CMPtrArray* candidates) {
    CPrgElement* method =
        FindFirstMember(searched, accessing, name, hash, ignoreAccess,
                        [&](const CPrgElement* member) { return IsCallableMethod(member, staticOnly); });
    if (method || !searchGlobal) {
        if (method && candidates) candidates->Append(method);
        return method;
    }
    CMPtrArray own;
    CMPtrArray& found = candidates ? *candidates : own;
    // The caller's list may already hold entries, so success is judged by growth. With 2 entries
    // before the search, a first hit is read at index 2, and an unchanged count of 2 means nothing
    // was found.
    const std::int64_t before = found.GetCount();
    // Without a candidate list the first hit is enough. With one, every match of the stage is
    // collected so that the caller can detect ambiguity.
    if (package) FindGlobalMethods(package, searched, name, hash, true, found, !candidates);
    if (found.GetCount() == before)
        FindGlobalMethods(package, searched, name, hash, false, found, !candidates);
    return found.GetCount() > before ? static_cast<CPrgElement*>(found.GetAt(before)) : nullptr;
}

// The text before the last point names the class and the rest the method: "a.b.run" looks for
// "run" in class "a.b". A path without a point is searched in the accessing class. An empty path
// gives null without a message.
CPrgElement* CPrgCompileContext::FindMethodByPath(const CPrgElement* package, const CPrgElement* accessing,
                                                  const WCHAR* path, bool ignoreAccess,
                                                  CPrgElement* reportElement) {
    if (IsEmptyText(path)) return nullptr;
    const std::u16string_view text(path);
    const std::size_t point = text.rfind(u'.');
    const CPrgElement* searched = accessing;
    const WCHAR* name = path;
    if (point != std::u16string_view::npos) {
        CWString className;
        className.AssignN(path, static_cast<std::int64_t>(point));
        searched = ResolveClassByName(package, className.GetText(), nullptr);
        name = path + point + 1;
    }
    // Global classes are not searched and instance methods are accepted: a path names its class
    // explicitly or means the accessing class, so only that class chain counts.
    CPrgElement* method = searched ? FindMethod(package, accessing, searched, name, HashWideText(name),
                                                ignoreAccess, false, false, nullptr)
                                   : nullptr;
    // One message with the whole path covers both an unresolved class and a missing method.
    if (!method && reportElement)
        ReportCompileMessage(*this, reportElement, kCompileMsgClassMethodNotFound, path);
    return method;
}

// Resolves the method a call names and reports why it cannot be used. The result is null after
// each reported error, so a caller gets a method only when it is unique and callable by name.
CPrgElement* CPrgCompileContext::FindMethodByName(CPrgElement* nameNode, const CPrgElement* objectClass,
                                                  bool staticAccess) {
    const CPrgElement* enclosingClass = nameNode->GetOwnerClass();
    const CPrgElement* enclosingMethod = nameNode->GetOwnerMethod(false);
    // A call without an object made inside a static method has no object to pass on, so only
    // static methods qualify.
    const bool staticOnly = staticAccess || (!objectClass && enclosingMethod && enclosingMethod->IsStatic());
    const CPrgElement* searched = objectClass ? objectClass : enclosingClass;
    const WCHAR* name = nameNode->GetName();
    // The list is a member of the context that is reused from call to call. It must be emptied
    // first, because FindMethod only appends and old entries would look like further candidates.
    CMPtrArray& candidates = methodCandidates;
    candidates.EmptyKeepingBlock();
    // Global classes take part only when the call names no object class. Access is judged from the
    // class that contains the call, even when another class is searched.
    FindMethod(nameNode->GetDocPackageElement(), enclosingClass, searched, name, HashWideText(name), false,
               staticOnly, !objectClass, &candidates);
    if (candidates.GetCount() == 0) {
        ReportCompileMessage(*this, nameNode, kCompileMsgMethodNotFound, name);
        return nullptr;
    }
    // The chain stage adds at most one method, so several candidates mean equally near global
    // methods. Each is listed at its own location, numbered from 1.
    if (candidates.GetCount() > 1) {
        ReportCompileMessage(*this, nameNode, kCompileMsgAmbiguousMethod, name);
        for (std::int64_t i = 0; i < candidates.GetCount(); ++i) {
            auto* candidate = static_cast<CPrgElement*>(candidates.GetAt(i));
            ReportCompileMessage(*this, candidate, kCompileMsgCandidateMethodLocation,
                                 static_cast<int>(i + 1), candidate->GetName());
        }
        return nullptr;
    }
    auto* method = static_cast<CPrgElement*>(candidates.GetAt(0));
    const CPrgElement* cls = method->GetOwnerClass();
    const CPrgElementCompilingData* classData = cls ? cls->GetCompilingData() : nullptr;
    // IsCallableMethod lets these two through, so an explicit call to either is caught here by
    // comparing with the class declaration.
    if (classData &&
        (method == classData->Declaration().constructor || method == classData->Declaration().destructor)) {
        ReportCompileMessage(*this, nameNode, kCompileMsgInitCleanupCalled);
        return nullptr;
    }
    return cls ? method : nullptr;
}

// The text must be a single, possibly dotted, name. The result is whichever local or member bears
// it, of any kind, so a caller that needs a constant must check the kind itself.
CPrgElement* CPrgCompileContext::FindConstantForValue(CPrgElement* element, const WCHAR* text) {
    const CPrgElement* cls = element->GetOwnerClass();
    if (!cls || IsEmptyText(text)) return nullptr;
    const std::u16string_view name(text);
    // The dotted name must reach the end of the text. An expression such as "a + 1" stops earlier
    // and yields null, without a message.
    if (SkipDottedNameInRange(text, text + name.size()) != text + name.size()) return nullptr;
    // Accepts every kind of member; the access rule still applies, because ignoreAccess is passed
    // as false.
    const auto anyMember = [](const CPrgElement*) { return true; };
    const std::size_t point = name.rfind(u'.');
    if (point == std::u16string_view::npos) {
        const std::uint32_t hash = HashWideText(text);
        if (CPrgElement* local = localScopes.Find(element, text, hash)) return local;
        return FindFirstMember(cls, cls, text, hash, false, anyMember);
    }
    // For "Colors.Red" the class is "Colors" and the member "Red". Locals are not consulted for a
    // dotted name, and access is judged from the class that holds the element.
    CWString className;
    className.AssignN(text, static_cast<std::int64_t>(point));
    const CPrgElement* searched =
        ResolveClassByName(element->GetDocPackageElement(), className.GetText(), element);
    const WCHAR* last = text + point + 1;
    return searched ? FindFirstMember(searched, cls, last, HashWideText(last), false, anyMember) : nullptr;
}
