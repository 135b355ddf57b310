// Program documents: making and clearing them, element ids and the id map, the package, the structure
// check, and the line numbering that gives elements their ordinals and display rows.
#include "model/prg_doc_data.h"

#include <algorithm>

namespace {

std::int64_t CountLines(const WCHAR* text) {
    std::int64_t lines = 1;
    for (; *text; ++text)
        if (*text == u'\n') ++lines;
    return lines;
}

std::uint64_t LargestIssuableId(const CPrgElementGroup& group) {
    std::uint64_t largest = 0;
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        const CPrgElement* element = group.GetAt(i);
        if (element->GetId() <= kLastIssuedElementId) largest = std::max(largest, element->GetId());
        for (int which = 0; which < 2; ++which)
            if (const CPrgElementGroup* child = element->GetChildGroupIfAny(which))
                largest = std::max(largest, LargestIssuableId(*child));
    }
    return largest;
}

}  // namespace

CPrgDocData::CPrgDocData(int kind) : m_topGroup(this, nullptr), m_kind(kind) {
    m_attachedData.SetStep(0);
    m_topGroup.InsertNewElement(kPrgKindPackage, 0);
    m_topGroup.InsertNewElement(kPrgKindClass, 1);
    RenumberLines();
}

CPrgDocData::~CPrgDocData() { CPrgDocData::Clear(); }

const CComTypeId& CPrgDocData::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CPrgDocData");
    return identity;
}

bool CPrgDocData::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComDocData::IsKindOf(id));
}

void CPrgDocData::Clear() {
    m_clearing = 1;
    m_topGroup.RemoveElements(0, m_topGroup.GetCount());
    m_attachedData.Free();
    m_idMap.RemoveAll();
    SetCompilingData(nullptr);
    m_flags = 0;
    m_secondFlags = 0;
    m_idCounter = 0;
    m_ordinalCount = 0;
    m_totalRows = 0;
    m_clearing = 0;
    m_options = 0;
}

std::uint64_t CPrgDocData::NextElementId() {
    std::uint64_t next = m_idCounter + 1;
    if (next == 0 || next > kLastIssuedElementId) next = 1;
    m_idCounter = next;
    return next;
}

std::uint64_t CPrgDocData::ReconcileIdCounter() {
    m_idCounter = std::max(m_idCounter, LargestIssuableId(m_topGroup));
    return m_idCounter;
}

CPrgElement* CPrgDocData::FindElementById(std::uint64_t id) const {
    const auto* node = m_idMap.FindNode(id);
    return node ? node->value : nullptr;
}

void CPrgDocData::RegisterElement(CPrgElement* element) { m_idMap.SetAt(element->GetId(), &element); }

// Only the element's own entry goes: an id issued again may since name a newer element.
void CPrgDocData::UnregisterElement(const CPrgElement* element) {
    const auto* node = m_idMap.FindNode(element->GetId());
    if (node && node->value == element) m_idMap.RemoveKey(element->GetId());
}

CPrgElement* CPrgDocData::GetPackageElement() const {
    if (m_topGroup.IsEmpty()) return nullptr;
    CPrgElement* first = m_topGroup.GetAt(0);
    return first->GetKind() == kPrgKindPackage ? first : nullptr;
}

const WCHAR* CPrgDocData::GetPackageName(std::uint32_t* outHash) const {
    const CPrgElement* package = GetPackageElement();
    if (outHash) *outHash = package ? package->GetNameHash() : 0;
    return package ? package->GetName() : kEmptyText;
}

bool CPrgDocData::CheckTree(bool relaxed, CMPtrArray* report) const {
    bool ok = true;
    if (!relaxed && !GetPackageElement()) {
        if (!report) return false;
        ok = false;
    }
    return m_topGroup.CheckElements(relaxed, report) && ok;
}

void CPrgDocData::SetCompilingData(CDocCompilingData* data) {
    CDocCompilingData* old = m_compilingData;
    m_compilingData = data;
    if (old && old != data) old->Destroy();
}

// ---- line numbering ----

void CPrgDocData::RenumberLines() {
    NumberingCounters counters;
    NumberElementLines(m_topGroup, false, false, counters);
    m_totalRows = counters.row;
    m_ordinalCount = counters.ordinal - 1;
}

void CPrgDocData::NumberElementLines(const CPrgElementGroup& group, bool hidden, bool noOrdinal,
                                     NumberingCounters& counters) {
    int previousKind = -1;
    bool collapsedRun = false;
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        CPrgElement* e = group.GetAt(i);
        const int kind = e->GetKind();
        const std::uint32_t flags = e->GetEditFlags();
        const bool folded = (flags & PRG_EDIT_FOLDED) != 0;
        e->SetOrdinal(noOrdinal ? 0 : counters.ordinal++);
        if (hidden) {
            e->SetDisplayRow(-1);
        } else {
            e->SetDisplayRow(counters.row);
            if (kind == kPrgKindConstant || kind == kPrgKindVariable) {
                if (previousKind == kind) {
                    if (collapsedRun)
                        e->SetDisplayRow(-1);
                    else
                        counters.row += 1;
                } else {
                    // The run's header row and the element's own row.
                    collapsedRun = (flags & PRG_EDIT_RUN_COLLAPSED) && i + 1 < n &&
                                   group.GetAt(i + 1)->GetKind() == kind;
                    counters.row += 2;
                }
            } else {
                collapsedRun = false;
                if (kind == kPrgKindPackage || kind == kPrgKindClass)
                    counters.row += 2;
                else if (kind == kPrgKindMethod)
                    counters.row += folded ? 2 : 3;
                else
                    counters.row += 1;
            }
            if (e->GetDisplayRow() != -1 && IsPrgDeclarationKind(kind)) {
                std::int64_t attributeRows = (flags & PRG_EDIT_ONE_ROW) ? 0 : e->GetAttributeCount();
                std::int64_t rows = std::max(attributeRows, e->GetTextLineCount());
                if (rows > 1) counters.row += rows - 1;
                if (kind == kPrgKindMethod && !folded) counters.row += CountLines(e->GetValueText()) - 1;
            }
        }
        const CPrgElementGroup* group0 = e->GetChildGroupIfAny(0);
        const CPrgElementGroup* group1 = e->GetChildGroupIfAny(1);
        if (kind == kPrgKindStatement) {
            if (group0) NumberElementLines(*group0, hidden || folded, true, counters);
            if (group1)
                NumberElementLines(*group1, hidden || (flags & PRG_EDIT_BLOCK_COLLAPSED), noOrdinal,
                                   counters);
        } else if (kind == kPrgKindClass) {
            if (group1) NumberElementLines(*group1, hidden || folded, noOrdinal, counters);
        } else if (kind == kPrgKindMethod) {
            if (group0) NumberElementLines(*group0, hidden || folded, noOrdinal, counters);
            if (group1) NumberElementLines(*group1, hidden || folded, noOrdinal, counters);
        }
        previousKind = kind;
    }
}
