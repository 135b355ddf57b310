// Element tests and serialisation shared by the undo records of program documents.
#include "editor/document/ne_undo_records.h"

#include <cstring>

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

namespace {

constexpr std::int64_t kBodyWriteBuffer = 4096;

// Appends to a memory buffer through a write buffer of its own: a body is written as many small fields
// (each operand's words, texts and block heads), which then reach the target a buffer at a time.
class CBufferedMemoryOutputStream : public CBaseOutputStream {
public:
    explicit CBufferedMemoryOutputStream(CMMem& target)
        : CBaseOutputStream(kBodyWriteBuffer), m_sink(target) {}

    bool WriteSink(const void* data, std::int64_t n) override { return m_sink.WriteSink(data, n); }

private:
    CMemoryOutputStream m_sink;
};

// A sink that holds bytes written before and compares each write with them: the first write that differs
// or runs past them is refused, which ends the serialisation there.
class CComparingOutputStream : public CBaseOutputStream {
public:
    CComparingOutputStream(const BYTE* expected, std::int64_t length) : m_next(expected), m_left(length) {}

    bool WriteSink(const void* data, std::int64_t n) override {
        if (n > m_left || std::memcmp(m_next, data, static_cast<std::size_t>(n)) != 0) {
            m_differs = true;
            return false;
        }
        m_next += n;
        m_left -= n;
        return true;
    }
    bool Differs() const { return m_differs || m_left > 0; }
    bool FoundDifference() const { return m_differs; }

private:
    const BYTE* m_next;
    std::int64_t m_left;
    bool m_differs = false;
};

}  // namespace

// The plain form of copies through memory, written straight behind what the buffer holds.
bool SerializeElementBody(CPrgElement& element, CMMem& buffer) {
    CBufferedMemoryOutputStream stream(buffer);
    return PrgRecordCodec::SaveRecordBody(element, stream, 0) && stream.Flush();
}

int CompareElementBody(CPrgElement& element, const BYTE* bytes, std::int64_t length) {
    CComparingOutputStream stream(bytes, length);
    if (!PrgRecordCodec::SaveRecordBody(element, stream, 0) || !stream.Flush())
        return stream.FoundDifference() ? 1 : -1;
    return stream.Differs() ? 1 : 0;
}

bool LoadElementRecord(CPrgElement& element, const BYTE* bytes, std::int64_t length) {
    return element.LoadRecordFromMemory(bytes, length);
}
