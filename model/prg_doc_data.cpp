// Program documents: making and clearing them, element ids and the id map, the package and the structure
// check. The line numbering is in prg_doc_numbering.cpp.
#include "model/prg_doc_data.h"

#include "model/numbering_shifts.h"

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
    m_numbering = NumberingState::kStaleWhole;
    if (!m_shifts.empty()) NoteDocumentNumberingShifts(-1);
    m_shifts.clear();
    m_numberingWalk = 0;
    m_topGroup.TearDownTree();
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

CPrgDocLoadScope::CPrgDocLoadScope(CPrgDocData& document) : m_document(document) {
    // The notes a read leaves out are what would have told the numbering where the tree changed.
    if (m_document.m_loadDepth++ == 0) m_document.m_numbering = CPrgDocData::NumberingState::kStaleWhole;
}

CPrgDocLoadScope::~CPrgDocLoadScope() {
    if (--m_document.m_loadDepth != 0) return;
    m_document.NoteContentChange();
    // The groups made by the read took fresh stamps; the top group was there before it.
    m_document.m_topGroup.NoteChange();
}

CPrgElement* CPrgDocData::FindElementById(std::uint64_t id) const {
    return m_idMap.Find(id);
}

// Only the element's own entry goes: an id issued again may since name a newer element.
void CPrgDocData::UnregisterElement(const CPrgElement* element) {
    m_idMap.RemoveIfNames(element->GetId(), element);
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
