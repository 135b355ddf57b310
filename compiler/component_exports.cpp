// The exports of a component build: the public methods of the project's own public classes whose
// signatures name only classes the component can carry, with the classes and library classes they need.
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/type_helpers.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// Settles what a component build exports and records the outcome as flags in compiling data.
// MarkComponentExports takes the project's documents class by class: a class must pass
// CheckClassExportable with its bases before its methods are looked at, and a method is marked
// only when the classes of its return type and parameters pass too. CheckClassExportable walks the
// base chain through ForEachExportChainClass, first to test and then to mark. Base classes, alias
// categories and emission flags must be settled beforehand, since they are only read here.
bool IsLibraryClass(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return data && (data->flags2 & PECD2_LIBRARY_CLASS);
}

// A class of the project that the component can carry in a signature or as an export's base.
bool IsOwnClassExportable(const CPrgElement* cls, bool signatureType) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    if (!data) return false;
    if (data->Declaration().aliasCategory == kAliasCategoryConstantClass) return true;
    if (data->Declaration().aliasCategory > 0) return false;
    // In a signature an alternative out name is enough, even for a class that is not emitted; a
    // class exported for itself must be emitted.
    if (signatureType && !IsEmptyText(data->GetAltOutName())) return true;
    return IsEmitted(cls);
}

// The class and its bases up to the first library class met after one of the project's classes.
template <typename Visit>
bool ForEachExportChainClass(CPrgElement* cls, Visit&& visit) {
    // The library class that ends the walk is not visited: for own A, own B, library L the visits
    // are A and B. A chain that starts in the library is visited until a library class follows an
    // own one.
    bool ownSeen = false;
    CClassSet passed;
    // The set ends the walk when a base chain loops back to a class already visited.
    for (CPrgElement* c = cls; c && passed.insert(c).second;
         c = c->GetCompilingData() ? c->GetCompilingData()->Declaration().baseClass : nullptr) {
        const bool library = IsLibraryClass(c);
        if (library && ownSeen) break;
        ownSeen = ownSeen || !library;
        if (!visit(c, library)) return false;
    }
    return true;
}

void MarkLibraryClassNeeded(CPrgElement* cls) {
    CPrgElementCompilingData* data = cls->GetCompilingData();
    // An alias counts as having content of its own once it is emitted or marked for export, any
    // other class unless it is a template base. Only classes without such content get the mark,
    // and their document is flagged along with them.
    const bool ownContent = data->Declaration().aliasCategory > 0
                                ? (data->flags & PECD_EMITTED) || (data->flags2 & PECD2_COMPONENT_EXPORT)
                                : !data->IsTemplateBase();
    if (ownContent || data->Declaration().aliasCategory == kAliasCategoryConstantClass) return;
    data->flags2 |= PECD2_EXPORT_NEEDS_LIBRARY_CLASS;
    if (CDocCompilingData* docData = cls->GetDocument()->GetCompilingData())
        docData->flags |= DOC_COMPILING_EXPORT_NEED;
}

// The class must have compiling data, which the caller has checked; the method may lack it and is
// then refused.
bool IsExportCandidate(const CPrgElement* cls, const CPrgElement* method) {
    const CPrgElementCompilingData* data = method->GetCompilingData();
    const CPrgElementCompilingData* classData = cls->GetCompilingData();
    return method->GetKind() == kPrgKindMethod && data && method->IsPublic() && !data->IsEmbeddedMethod() &&
           !(data->flags & PECD_VIRTUAL) && !(data->flags2 & PECD2_NOT_TO_COMPONENT) &&
           method != classData->Declaration().constructor && method != classData->Declaration().destructor &&
           method->GetMethodType() != kPrgMethodEventReceiver;
}

}  // namespace

bool CPrgCompileContext::CheckClassExportable(CPrgElement* cls, bool checkOnly, bool signatureType,
                                              CPrgElement* user) {
    // This walk changes nothing, so an own class refused far down the chain leaves no marks on
    // those before it. Library classes all pass here; a barred one is reported only by the marking
    // walk, which a check-only call never reaches.
    const bool exportable = ForEachExportChainClass(
        cls, [&](CPrgElement* c, bool library) { return library || IsOwnClassExportable(c, signatureType); });
    if (!exportable) return false;
    if (checkOnly) return true;
    return ForEachExportChainClass(cls, [&](CPrgElement* c, bool library) {
        // Never null here: the first walk refused own classes without compiling data, and a class
        // counts as library only through its data.
        CPrgElementCompilingData* data = c->GetCompilingData();
        if (!library) {
            data->flags2 |= PECD2_COMPONENT_EXPORT;
            if (CPrgElement* package = c->GetDocPackageElement(); package && package->GetCompilingData())
                package->GetCompilingData()->flags2 |= PECD2_COMPONENT_EXPORT;
        } else if (data->flags2 & PECD2_NOT_TO_COMPONENT) {
            ReportCompileMessage(*this, user, kCompileMsgClassNotExportable, c->GetName());
            return false;
        } else {
            MarkLibraryClassNeeded(c);
        }
        return true;
    });
}

void CPrgCompileContext::MarkComponentExports() {
    // Every class of a signature passes the check before any of them is marked.
    auto signatureClasses = [](CPrgElement* method, CMPtrArray& out) {
        // The array is reused from method to method, so the previous signature's classes must go
        // first.
        out.Free();
        if (CPrgElement* returned = method->GetCompilingData()->dataType.classElement) out.Append(returned);
        const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
        for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
            const CPrgElementCompilingData* data = parameters->GetAt(i)->GetCompilingData();
            if (data && data->dataType.classElement) out.Append(data->dataType.classElement);
        }
    };
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        CPrgDocData* document = documents->GetAt(d).data;
        const CDocCompilingData* docData = document->GetCompilingData();
        if (!docData || docData->IsLibrary()) continue;
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* cls = top.GetAt(i);
            const CPrgElementCompilingData* data = cls->GetCompilingData();
            // CheckClassExportable stands last because it sets marks and may report; classes ruled
            // out by the cheaper tests must not reach it.
            if (cls->GetKind() != kPrgKindClass || !data || !cls->IsPublic() ||
                (data->flags & (PECD_TEMPLATE_BASE | PECD_KEPT_UNUSED)) ||
                (data->flags2 & (PECD2_LIBRARY_CLASS | PECD2_NOT_TO_COMPONENT)) ||
                GetHelper()->IsPlatformMarkedClass(cls) || !CheckClassExportable(cls, false, false, cls))
                continue;
            const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
            CMPtrArray classes;
            for (std::int64_t m = 0; members && m < members->GetCount(); ++m) {
                CPrgElement* method = members->GetAt(m);
                if (!IsExportCandidate(cls, method)) continue;
                signatureClasses(method, classes);
                // A signature without classes runs neither loop, so its method is exported as it
                // stands.
                bool passes = true;
                // With classes A and B where B is refused, this loop ends at B and the marking
                // loop does not start, so A gets no mark from this method.
                for (std::int64_t c = 0; c < classes.GetCount() && passes; ++c)
                    passes =
                        CheckClassExportable(static_cast<CPrgElement*>(classes.GetAt(c)), true, true, method);
                for (std::int64_t c = 0; c < classes.GetCount() && passes; ++c)
                    passes = CheckClassExportable(static_cast<CPrgElement*>(classes.GetAt(c)), false, true,
                                                  method);
                if (passes) method->GetCompilingData()->flags2 |= PECD2_COMPONENT_EXPORT;
            }
        }
    }
}
