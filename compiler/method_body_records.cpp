// Freeing the compile records of written method bodies.
#include "compiler/method_body_records.h"

#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Goes down both child groups before looking at the element itself, so an element that keeps its
// record still has the records below it freed. A null group ends the loop at once.
void ReleaseGroupRecords(CPrgElementGroup* group) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        CPrgElement* element = group->GetAt(i);
        ReleaseGroupRecords(element->GetChildGroupIfAny(0));
        ReleaseGroupRecords(element->GetChildGroupIfAny(1));
        const CPrgElementCompilingData* data = element->GetCompilingData();
        if (data && !data->sourceElement) element->SetCompilingData(nullptr);
    }
}

}  // namespace

void ReleaseMethodBodyRecords(CPrgElement* method) {
    const CPrgElementCompilingData* data = method->GetCompilingData();
    // The embedded test reads the method's own record, so that record must still exist when this
    // runs.
    if (method->GetKind() == kPrgKindMethod && data && !data->IsEmbeddedMethod())
        ReleaseGroupRecords(method->GetChildGroupIfAny(1));
}
