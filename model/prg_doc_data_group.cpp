// The documents of a document group: adding, releasing and finding entries, packages, and the default
// base class that a document may supply.
#include "model/prg_doc_data_group.h"

#include <mutex>
#include <unordered_map>

#include "base/file_name_parts.h"
#include "base/hashed_text.h"
#include "base/ptr_array.h"
#include "model/com_doc_source.h"
#include "model/class_index.h"
#include "model/prg_doc_data.h"
#include "model/top_group_changes.h"
#include "port/wide_crt.h"

namespace {

constexpr HASHED_TEXT kAttrNameDefaultBaseClass = MakeHashedText(u"@默认基础类");

}  // namespace

CPrgDocDataGroup::CPrgDocDataGroup() { m_entries.SetStep(kEntryStep * sizeof(CPrgDocDataGroupEntry)); }

CPrgDocDataGroup::~CPrgDocDataGroup() { Clear(); }

std::int64_t CPrgDocDataGroup::GetCount() const {
    return m_entries.GetSize() / static_cast<std::int64_t>(sizeof(CPrgDocDataGroupEntry));
}

CPrgDocDataGroupEntry* CPrgDocDataGroup::Entries() const {
    return reinterpret_cast<CPrgDocDataGroupEntry*>(m_entries.GetBlock());
}

const CPrgDocDataGroupEntry& CPrgDocDataGroup::GetAt(std::int64_t index) const { return Entries()[index]; }

bool CPrgDocDataGroup::AddEntry(const CPrgDocDataGroupEntry& entry, bool findDefault) {
    if (!entry.data || entry.data->GetTopGroup().IsEmpty()) return false;
    m_entries.Append(&entry, sizeof entry);
    m_classIndex.reset();
    entry.data->AddRef();
    if (entry.document) entry.document->AddRef();
    if (findDefault && !m_defaultBaseClass) FindDefaultBaseClass(*entry.data);
    return true;
}

namespace {

// The default base class a document supplies (or null), remembered while neither its top group's stamp
// nor the count of attribute changes moved: the editor builds a group per question, and the walk over
// every top-level class was the part of it that grew with the document. The search reads the top-level
// classes' kinds, base texts and attributes only; the stamp moves when a class enters, leaves or changes
// its base text, the count when any attribute record changes, and typing in a method body moves neither.
// Stamps are unique in the process, so an entry of a closed document never answers for another one.
struct DefaultBaseMemo {
    std::uint64_t stamp = 0, attributeChanges = 0;
    CPrgElement* found = nullptr;
};
std::mutex g_defaultBaseMutex;
std::unordered_map<const CPrgDocData*, DefaultBaseMemo> g_defaultBases;
constexpr std::size_t kDefaultBaseMemos = 4096;  // past this many documents the memos start again

CPrgElement* SearchDefaultBaseClass(const CPrgDocData& data) {
    const CPrgElementGroup& top = data.GetTopGroup();
    for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
        CPrgElement* e = top.GetAt(i);
        bool isDefault = false;
        // The hashed look-up first: hashing the name for every class of the project is the slow part.
        const HASHED_TEXT& mark = kAttrNameDefaultBaseClass;
        if (e->GetKind() == kPrgKindClass && IsEmptyText(e->GetValueText()) && e->FindAttribute(mark.text, mark.hash) &&
            e->GetBoolAttribute(mark.text, &isDefault) && isDefault && !e->IsConstantClass())
            return e;
    }
    return nullptr;
}

}  // namespace

void CPrgDocDataGroup::FindDefaultBaseClass(const CPrgDocData& data) {
    const DefaultBaseMemo now{data.GetTopGroup().GetChangeStamp(), CountAttributeChanges()};
    const std::lock_guard<std::mutex> lock(g_defaultBaseMutex);
    const auto kept = g_defaultBases.find(&data);
    if (kept != g_defaultBases.end() && kept->second.stamp == now.stamp &&
        kept->second.attributeChanges == now.attributeChanges) {
        m_defaultBaseClass = kept->second.found;
        return;
    }
    if (g_defaultBases.size() >= kDefaultBaseMemos) g_defaultBases.clear();
    m_defaultBaseClass = SearchDefaultBaseClass(data);
    g_defaultBases[&data] = DefaultBaseMemo{now.stamp, now.attributeChanges, m_defaultBaseClass};
}

void CPrgDocDataGroup::Clear() {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        CPrgDocDataGroupEntry& entry = Entries()[i];
        entry.data->Release();
        if (entry.document) entry.document->Release();
    }
    m_entries.Free();
    m_defaultBaseClass = nullptr;
    m_classIndex.reset();
}

void CPrgDocDataGroup::RemoveAt(std::int64_t index) {
    CPrgDocDataGroupEntry entry = Entries()[index];
    m_entries.Remove(index * static_cast<std::int64_t>(sizeof entry), sizeof entry);
    if (m_defaultBaseClass && m_defaultBaseClass->GetDocument() == entry.data) m_defaultBaseClass = nullptr;
    m_classIndex.reset();
    entry.data->Release();
    if (entry.document) entry.document->Release();
}

std::int64_t CPrgDocDataGroup::IndexOfDocData(const CPrgDocData* data) const {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (Entries()[i].data == data) return i;
    return -1;
}

const CPrgDocDataGroupEntry* CPrgDocDataGroup::FindEntryByDocData(const CPrgDocData* data) const {
    const std::int64_t index = IndexOfDocData(data);
    return index >= 0 ? &Entries()[index] : nullptr;
}

bool CPrgDocDataGroup::HasPackage(const WCHAR* name) const {
    if (IsEmptyText(name)) return false;
    const std::uint32_t hash = HashWideText(name);
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        const CPrgElement* package = Entries()[i].data->GetPackageElement();
        if (package && package->HasName(name, hash)) return true;
    }
    return false;
}

CPrgDocData* CPrgDocDataGroup::FindPackageEntry(const WCHAR* name, std::uint32_t hash) const {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        std::uint32_t packageHash = 0;
        const WCHAR* packageName = Entries()[i].data->GetPackageName(&packageHash);
        if (packageHash == hash && wcscmp(packageName, name ? name : kEmptyText) == 0)
            return Entries()[i].data;
    }
    return nullptr;
}

void AddProjectDocumentsToGroup(const CMPtrArray& documents, CPrgDocDataGroup& group) {
    for (std::int64_t i = 0, n = documents.GetCount(); i < n; ++i) {
        auto* document = static_cast<CComDocSource*>(documents.GetAt(i));
        CComDocData* data = document ? document->GetDocDataOfType(kPrgDocDataTypeId) : nullptr;
        if (!data || !data->IsKindOf(&CPrgDocData::ClassIdentity())) continue;
        auto* program = static_cast<CPrgDocData*>(data);
        CPrgDocDataGroupEntry entry;
        entry.document = document;
        entry.data = program;
        entry.elementCount = static_cast<std::uint32_t>(program->GetIdMap().GetCount());
        entry.idCounter = program->GetIdCounter();
        entry.index = i;
        const WCHAR* path = document->GetDocPath();
        entry.path = path ? path : kEmptyText;
        entry.docWord = document->GetDocWord();
        group.AddEntry(entry, true);
    }
}

CPrgElement* CPrgDocDataGroup::FindElementInDocFile(const WCHAR* fileName, std::uint64_t id) const {
    if (IsEmptyText(fileName)) return nullptr;
    const WCHAR* name = wcsrchr(fileName, u'\\');
    name = name ? name + 1 : fileName;
    for (std::int64_t i = 0; i < GetCount(); ++i) {
        const CPrgDocDataGroupEntry& entry = GetAt(i);
        if (entry.data && entry.path && _wcsicmp(GetFileNamePart(entry.path), name) == 0)
            return entry.data->FindElementById(id);
    }
    return nullptr;
}
