// libFuzzer target of the type-library reader: the input as a ".tlb" or PE file, then every accessor
// over every type and member, following referenced types a few steps (their chains may loop).
#include <cstddef>
#include <cstdint>

#include "port/type_lib.h"

namespace {

// Declared ahead because the two functions call each other: VisitType passes each type description
// it meets to Visit, and Visit goes back to VisitType when the description ends in a user-defined
// type.
void Visit(const TYPEDESC& desc, const CTypeInfo& owner, int depth);

void VisitType(const std::shared_ptr<CTypeInfo>& type, int depth) {
    // The library's own types start at depth 0 and depth 4 is still visited, so one chain covers
    // at most five types. Without this bound, types that refer to each other would recurse without
    // end.
    if (!type || depth > 4) return;
    const TYPEATTR& attr = type->GetTypeAttr();
    std::u16string name, doc;
    type->GetDocumentation(MEMBERID_NIL, &name, &doc);
    Visit(attr.tdescAlias, *type, depth);
    for (int i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC func;
        if (!type->GetFuncDesc(i, func)) continue;
        type->GetNames(func.memid, func.invkind);
        type->GetDocumentation(func.memid, &name, &doc);
        Visit(func.elemdescFunc.tdesc, *type, depth);
        for (const ELEMDESC& param : func.params) Visit(param.tdesc, *type, depth);
    }
    for (int i = 0; i < attr.cVars; ++i) {
        VARDESC var;
        if (type->GetVarDesc(i, var)) Visit(var.elemdescVar.tdesc, *type, depth);
    }
    // Starts at -1 because in type libraries that index asks for the other half of a dual
    // interface.
    for (int i = -1; i < attr.cImplTypes; ++i) {
        int flags = 0;
        HREFTYPE href = 0;
        type->GetImplTypeFlags(i, flags);
        if (type->GetRefTypeOfImplType(i, href)) VisitType(type->GetRefTypeInfo(href), depth + 1);
    }
    type->GetContainingTypeLib();
}

void Visit(const TYPEDESC& desc, const CTypeInfo& owner, int depth) {
    // Pointers and arrays nest their element description in inner. The loop unwraps them without
    // spending depth, which counts only steps from one type to another.
    const TYPEDESC* current = &desc;
    while (current->inner) current = current->inner.get();
    // The reference is resolved through owner, since an HREFTYPE has meaning only within the type
    // info that holds it.
    if (current->vt == VT_USERDEFINED) VisitType(owner.GetRefTypeInfo(current->hreftype), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<CTypeLib> library = CTypeLib::LoadBytes(data, size, "");
    if (!library) return 0;
    library->GetLibAttr();
    library->GetDocumentation(-1, nullptr, nullptr);
    for (int i = 0; i < library->GetTypeInfoCount(); ++i) {
        library->GetTypeInfoType(i);
        VisitType(library->GetTypeInfo(i), 0);
    }
    return 0;
}
