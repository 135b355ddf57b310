// Component programs: a document's interface (its public classes and members) as the tree of a kind-2
// document that carries the whole program packed, and the unpacking of that program.
#include "base/attr_table.h"
#include "base/attr_words.h"
#include "model/forms/packed_layers.h"
#include "model/forms/prg_doc_storage.h"
#include "model/forms/released_memory_stream.h"
#include "model/prg_doc_data.h"

namespace {

// Splits a document into two views inside one component: a filtered tree of its interface and the
// full program as a packed payload. The tree is built by mutual recursion, in which a group copies
// the elements that pass the interface test and each copied class or method then copies one child
// group of its own. Unpacking takes the payload alone, decodes it and loads it into a new binary
// document, with the interface document passed along to the loader.
bool IsClassInitOrCleanup(const CPrgElement& e) {
    return e.GetKind() == kPrgKindMethod &&
           (e.IsSameName(kClassInitMethodName) || e.IsSameName(kClassCleanupMethodName));
}

// Non-public members that still belong to the interface: property accessors, event definitions and
// property variables.
bool IsInterfaceDespitePrivate(const CPrgElement& e) {
    if (e.GetKind() == kPrgKindMethod) {
        const int type = e.GetMethodType();
        return type == kPrgMethodPropertySetter || type == kPrgMethodEventDefinition ||
               type == kPrgMethodPropertyGetter;
    }
    return e.IsPropertyVariable();
}

// The order of the tests matters: packages pass at once, and class init and cleanup methods are
// refused before their attribute could admit them.
bool BelongsToInterface(const CPrgElement& e, bool publicOnly, bool topLevel, bool outputTestAtTop) {
    const int kind = e.GetKind();
    if (kind == kPrgKindTextLine || kind == kPrgKindStatement) return false;
    if (kind == kPrgKindPackage) return true;
    if (IsClassInitOrCleanup(e)) return false;
    // Below the top level (and, when asked, at it) an element's own "@输出到部件" decides, whatever else
    // it is.
    if (!topLevel || outputTestAtTop)
        if (const CPrgAttribute* record =
                e.FindAttribute(kAttrNameOutputToComponent.text, kAttrNameOutputToComponent.hash))
            return record->GetBoolValue();
    // Reached only when no attribute has decided, so with outputTestAtTop set a start class can
    // still be admitted by its own record.
    if (kind == kPrgKindClass && e.IsSameName(kStartClassName)) return false;
    return !publicOnly || e.IsPublic() || IsInterfaceDespitePrivate(e);
}

}  // namespace

void CPrgElementGroup::CopyInterfaceFrom(const CPrgElementGroup& source, bool publicOnly, bool topLevel,
                                         bool outputTestAtTop) {
    if (source.GetFlags() != m_flags) m_flags = FilterFlags(source.GetFlags());
    for (std::int64_t i = 0, n = source.GetCount(); i < n; ++i) {
        const CPrgElement* e = source.GetAt(i);
        if (!BelongsToInterface(*e, publicOnly, topLevel, outputTestAtTop)) continue;
        // Appending closes the gaps left by refused elements: if the second of three is dropped,
        // the third lands at index 1. The id stays that of the source.
        CPrgElement* copy = InsertNewElementWithId(e->GetKind(), GetCount(), e->GetId());
        copy->SetMethodType(e->GetMethodType());
        copy->CopyForInterface(*e);
    }
}

void CPrgElement::CopyForInterface(const CPrgElement& source) {
    ChangeId(source.GetId());
    CopyFrom(&source, PRG_ATTR_TO_COMPONENT);
    // A class shows its public members, a method all its parameters.
    const int which = m_kind == kPrgKindClass ? 1 : m_kind == kPrgKindMethod ? 0 : -1;
    // Other kinds get -1 and are copied without children. For a method only group 0 is taken, so
    // nothing from its other groups enters the tree.
    if (which < 0 || !source.HasChildrenInGroup(which)) return;
    GetChildGroup(which)->CopyInterfaceFrom(*source.GetChildGroupIfAny(which), which == 1, false);
    // The filter may have refused every child, so a group left empty is not kept.
    ReleaseEmptyChildGroup(which);
}

bool CPrgDocData::SavePackedForm(CMMem& out, bool outputTestAtTop) {
    out.SetSize(0);
    auto* component = new CPrgDocData(kPrgDocKindComponent);
    component->Clear();
    component->m_topGroup.CopyInterfaceFrom(m_topGroup, true, true, outputTestAtTop);
    // The copies keep their source ids, so the counter that belongs to those ids goes with them.
    component->m_idCounter = m_idCounter;
    CPackedPayloadWriter payload(component->m_attachedData);
    // The payload must be finished before the component is saved, because Finish writes the last
    // run and the keys into the attached data. If either step fails, out stays empty.
    bool ok = SavePackedPayload(payload) && payload.Finish();
    if (ok) {
        CMemoryOutputStream stream(out);
        ok = component->SaveBinaryForm(stream) && stream.Flush();
    }
    component->Release();
    return ok;
}

bool CPrgDocData::UnpackComponentProgram(CPrgDocData** out) {
    CMMem packed;
    // Decoding consumes its buffer, so it works on a copy and the attached data can be unpacked
    // again.
    packed.Append(m_attachedData.GetData(), m_attachedData.GetSize());
    return UnpackPackedProgram(packed, this, out);
}

// On true the caller owns the new document and must release it; on false the result is null.
// Either way the packed bytes are no longer usable as input.
bool UnpackPackedProgram(CMMem& packed, const CPrgDocData* interfaceDocument, CPrgDocData** out) {
    *out = nullptr;
    if (packed.GetSize() == 0 || !DecodePackedPayloadInPlace(packed)) return false;
    auto* program = new CPrgDocData(kPrgDocKindBinary);
    CReleasingMemoryInputStream stream(packed.GetData(), packed.GetSize());
    if (!program->LoadPackedPayload(stream, interfaceDocument)) {
        program->Release();
        return false;
    }
    *out = program;
    return true;
}
