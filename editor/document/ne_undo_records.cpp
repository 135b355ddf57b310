// Element tests and serialisation shared by the undo records of program documents.
#include "editor/document/ne_undo_records.h"

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/forms/prg_record_codec.h"
#include "model/prg_element.h"

bool IsStructureDeclaration(const CPrgElement& element) {
    switch (element.GetKind()) {
        case kPrgKindPackage:
        case kPrgKindClass:
        case kPrgKindConstant:
        case kPrgKindVariable:
        case kPrgKindMethod:
            return !IsInsideMethod(element.GetParent());
        default:
            return false;
    }
}

bool IsInsideMethod(const CPrgElement* element) { return element && element->FindEnclosingMethod(); }

bool SerializeGroupElement(CPrgElementGroup& group, CMMem& buffer, std::int64_t index) {
    CMemoryOutputStream stream(buffer);
    return group.SaveElements(stream, index, 1) && stream.Flush();
}

bool DeserializeElementsInto(CPrgElementGroup& group, const BYTE* bytes, std::int64_t length,
                             std::int64_t index) {
    CMemoryInputStream stream(bytes, length);
    return group.LoadElements(stream, index, nullptr, nullptr);
}

// The plain form of copies through memory, written straight behind what the buffer holds.
bool SerializeElementBody(CPrgElement& element, CMMem& buffer) {
    CMemoryOutputStream stream(buffer);
    return PrgRecordCodec::SaveRecordBody(element, stream, 0) && stream.Flush();
}

bool LoadElementRecord(CPrgElement& element, const BYTE* bytes, std::int64_t length) {
    return element.LoadRecordFromMemory(bytes, length);
}
