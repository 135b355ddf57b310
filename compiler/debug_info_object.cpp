// The debug-information object of a compile: identity, records, the look-ups of debuggers and message
// mappers, and the stored form of the .dbg file.
#include "compiler/debug_info_object.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/file_name_parts.h"
#include "port/wide_crt.h"

namespace {

// Owns two lists of records, one for documents with their names and one for generated files with
// their lines, and answers look-ups by walking them in order. While building, a record that
// already exists is emptied and reused instead of added twice. Documents are matched by name
// together with a hash of it. Saving writes a fixed head, the document records and then the file
// records, and loading reads them in that order. Clear destroys the records, so pointers obtained
// from the object must not be used after it or after a new load.
template <typename Record>
void DestroyRecords(CMPtrArray& records) {
    for (std::int64_t i = 0; i < records.GetCount(); ++i) static_cast<Record*>(records.GetAt(i))->Destroy();
    records.Free();
}

// Reads one record into a new object; the object is appended only when it loaded.
template <typename Record, typename... Args>
bool LoadRecord(CBaseInputStream& stream, CMPtrArray& records, Args... args) {
    auto* record = new Record(args...);
    if (!record->LoadFromStream(stream)) {
        // A record that failed to load never enters the list, so nothing else would release it.
        record->Destroy();
        return false;
    }
    records.Append(record);
    return true;
}

}  // namespace

const CComTypeId& GetComDebugBaseInfoObjectTypeId() {
    static constexpr CComTypeId identity = MakeComTypeId("CComDebugBaseInfoObject");
    return identity;
}

const CComTypeId& CPrgGroupDebugInfoObject::GetClassIdRecord() {
    static constexpr CComTypeId identity = MakeComTypeId("CPrgGroupDebugInfoObject");
    return identity;
}

bool CPrgGroupDebugInfoObject::IsKindOf(const CComTypeId* id) const {
    if (!id) return false;
    // The object answers to its own identity and to that of the debug base; other ids are left to
    // the base class.
    return IsSameComTypeId(*id, GetClassIdRecord()) ||
           IsSameComTypeId(*id, GetComDebugBaseInfoObjectTypeId()) || CComObjectS::IsKindOf(id);
}

CPrgGroupDebugInfoObject::CPrgGroupDebugInfoObject() { Clear(); }

CPrgGroupDebugInfoObject::~CPrgGroupDebugInfoObject() { Clear(); }

void CPrgGroupDebugInfoObject::Clear() {
    DestroyRecords<CPrgDebugInfo>(m_documentRecords);
    DestroyRecords<CResultSourceFileDebugInfo>(m_generatedFileRecords);
}

// ---- building ----

CPrgDebugInfo* CPrgGroupDebugInfoObject::FindDocDebugInfo(const CDocNameKey& key) const {
    // The first matching record wins.
    for (std::int64_t i = 0; i < GetDocumentRecordCount(); ++i)
        if (GetDocumentRecord(i)->GetDocName().Matches(key.name, key.hash)) return GetDocumentRecord(i);
    return nullptr;
}

// The key is built once and serves both the search and the naming of a new record.
CPrgDebugInfo* CPrgGroupDebugInfoObject::GetDocDebugInfo(const WCHAR* documentPath) {
    const CDocNameKey key(documentPath);
    return ReuseOrAddDocDebugInfo(FindDocDebugInfo(key), key);
}

CPrgDebugInfo* CPrgGroupDebugInfoObject::ReuseOrAddDocDebugInfo(CPrgDebugInfo* found,
                                                                const CDocNameKey& key) {
    if (found) {
        // Names from an earlier compile of the document must not mix with the new ones. The record
        // itself stays, so pointers to it remain valid.
        found->ClearNames();
        return found;
    }
    auto* record = new CPrgDebugInfo;
    record->SetDocName(key);
    AddDocumentRecord(record);
    return record;
}

CResultSourceFileDebugInfo* CPrgGroupDebugInfoObject::AddResultSourceFile(const WCHAR* packageName,
                                                                          const WCHAR* filePath,
                                                                          const WCHAR* documentPath,
                                                                          bool isLibrary) {
    const CDocNameKey document(documentPath);
    if (CResultSourceFileDebugInfo* record = FindResultSourceFile(packageName, filePath)) {
        // A reused record gets the new document and loses its lines, but keeps the package, file
        // path and library flag it was created with.
        record->SetDocName(document);
        record->ClearLines();
        return record;
    }
    auto* record = new CResultSourceFileDebugInfo(packageName, filePath, document, isLibrary);
    AddGeneratedFileRecord(record);
    return record;
}

CResultSourceFileDebugInfo* CPrgGroupDebugInfoObject::FindResultSourceFile(const WCHAR* packageName,
                                                                           const WCHAR* path) const {
    if (IsEmptyText(path)) return nullptr;
    // Only the file name counts, whatever the folder and the case: "out/Main.x" finds a record
    // stored as "gen/main.x". The package is what tells files of the same name apart.
    const WCHAR* fileName = GetFileNamePart(path);
    for (std::int64_t i = 0; i < GetGeneratedFileRecordCount(); ++i) {
        CResultSourceFileDebugInfo* record = GetGeneratedFileRecord(i);
        // The package is compared exactly, with case. An empty package name matches every record,
        // so the first file of that name is returned.
        if (!IsEmptyText(packageName) && std::u16string_view(record->GetPackageName()) != packageName)
            continue;
        if (_wcsicmp(GetFileNamePart(record->GetFilePath()), fileName) == 0) return record;
    }
    return nullptr;
}

CResultSourceFileDebugInfo* CPrgGroupDebugInfoObject::FindResultSourceFileByPath(const WCHAR* path) const {
    if (IsEmptyText(path)) return nullptr;
    // Unlike FindResultSourceFile this compares the whole path, ignoring case, so the same file
    // name in another folder does not match.
    for (std::int64_t i = 0; i < GetGeneratedFileRecordCount(); ++i)
        if (_wcsicmp(GetGeneratedFileRecord(i)->GetFilePath(), path) == 0) return GetGeneratedFileRecord(i);
    return nullptr;
}

// ---- look-ups ----

CPrgDebugInfo* CPrgGroupDebugInfoObject::FindIdByOutName(const WCHAR* name, std::uint64_t* id) const {
    *id = 0;
    // By now *id is already 0, so a caller can rely on it whenever null is returned.
    if (IsEmptyText(name)) return nullptr;
    for (std::int64_t i = 0; i < GetDocumentRecordCount(); ++i) {
        // An id of 0 means that the document does not know the name, and the search goes on with
        // the next record.
        if (const std::uint64_t found = GetDocumentRecord(i)->FindIdByName(name)) {
            *id = found;
            return GetDocumentRecord(i);
        }
    }
    return nullptr;
}

const WCHAR* CPrgGroupDebugInfoObject::GetOutNameById(const WCHAR* documentPath, std::uint64_t id) const {
    const CDocNameKey key(documentPath);
    // Callers that already hold the name and its hash can go straight to GetOutNameByKey and save
    // building the key.
    return GetOutNameByKey(key.name, key.hash, id);
}

const WCHAR* CPrgGroupDebugInfoObject::GetOutNameByKey(const WCHAR* documentName, std::uint32_t nameHash,
                                                       std::uint64_t id) const {
    for (std::int64_t i = 0; i < GetDocumentRecordCount(); ++i) {
        const CPrgDebugInfo* record = GetDocumentRecord(i);
        if (!record->GetDocName().Matches(documentName, nameHash)) continue;
        const WCHAR* name = record->GetOutName(id);
        // A matching record without a name for the id does not end the search, as a later record
        // may match too. When none has one the result is an empty text, never null.
        if (!IsEmptyText(name)) return name;
    }
    return u"";
}

std::int64_t CPrgGroupDebugInfoObject::FindLinesOfElement(const WCHAR* documentName, std::uint32_t nameHash,
                                                          std::uint64_t id,
                                                          CResultSourceFileDebugInfo** record,
                                                          std::int64_t* lastIndex) const {
    *record = nullptr;
    *lastIndex = -1;
    // Only the first unbroken run of lines is reported. With line ids 5, 7, 7, 9, 7 a search for 7
    // returns 1 and sets lastIndex to 2; the line at index 4 is not included.
    for (std::int64_t i = 0; i < GetGeneratedFileRecordCount(); ++i) {
        CResultSourceFileDebugInfo* file = GetGeneratedFileRecord(i);
        if (!file->GetDocName().Matches(documentName, nameHash)) continue;
        const std::int64_t lines = file->GetLineCount();
        for (std::int64_t first = 0; first < lines; ++first) {
            if (file->GetLineElementId(first) != id) continue;
            std::int64_t last = first;
            while (last + 1 < lines && file->GetLineElementId(last + 1) == id) ++last;
            *record = file;
            *lastIndex = last;
            return first;
        }
    }
    // At this point the outputs still hold null and -1 from the start.
    return -1;
}

// ---- the stored form ----

bool CPrgGroupDebugInfoObject::SaveToStream(CBaseOutputStream& stream) {
    // LoadFromStream reads these fields in exactly this order, with both counts ahead of the
    // header, so a change here needs the same change there.
    if (!stream.WriteUInt32(kDebugInfoFileMagic) || !stream.WriteInt32(kDebugInfoFileVersion) ||
        !stream.WriteInt32(static_cast<std::int32_t>(GetDocumentRecordCount())) ||
        !stream.WriteInt32(static_cast<std::int32_t>(GetGeneratedFileRecordCount())) || !WriteHeader(stream))
        return false;
    for (std::int64_t i = 0; i < GetDocumentRecordCount(); ++i)
        if (!GetDocumentRecord(i)->SaveToStream(stream)) return false;
    for (std::int64_t i = 0; i < GetGeneratedFileRecordCount(); ++i)
        if (!GetGeneratedFileRecord(i)->SaveToStream(stream)) return false;
    // The stream's own error state has the last word, even if each write reported success.
    return stream.GetErrorCode() == kStreamOk;
}

bool CPrgGroupDebugInfoObject::LoadFromStream(CBaseInputStream& stream) {
    // The old records go first, so they are lost even if the new content turns out to be
    // unreadable.
    Clear();
    std::uint32_t magic = 0;
    std::int32_t version = 0, documents = 0, generatedFiles = 0;
    // The chain stops at the first field that is missing or wrong, so nothing after a foreign
    // magic or another version is interpreted. Zero counts are valid and give an empty object.
    if (!stream.ReadUInt32(&magic) || magic != kDebugInfoFileMagic || !stream.ReadInt32(&version) ||
        version != kDebugInfoFileVersion || !stream.ReadInt32(&documents) ||
        !stream.ReadInt32(&generatedFiles) || documents < 0 || generatedFiles < 0 ||
        !ReadHeader(stream, nullptr))
        return false;
    // Counts are not trusted for any allocation: a record is made only as its bytes are read.
    for (std::int32_t i = 0; i < documents; ++i)
        if (!LoadRecord<CPrgDebugInfo>(stream, m_documentRecords, kDebugMapReaderBuckets)) return false;
    // If a record fails here, the ones loaded before it stay in the lists until the next Clear.
    for (std::int32_t i = 0; i < generatedFiles; ++i)
        if (!LoadRecord<CResultSourceFileDebugInfo>(stream, m_generatedFileRecords)) return false;
    return true;
}

void CPrgGroupDebugInfoObject::ListGeneratedPackages(std::int64_t* libraryCount, CMTextArray& names) const {
    std::vector<std::u16string> library, others;
    std::unordered_set<std::u16string> seen;
    for (std::int64_t i = 0; i < GetGeneratedFileRecordCount(); ++i) {
        const CResultSourceFileDebugInfo* record = GetGeneratedFileRecord(i);
        // A package is listed once, and its first record decides whether it counts as a library.
        if (!seen.insert(record->GetPackageName()).second) continue;
        (record->IsLibrary() ? library : others).emplace_back(record->GetPackageName());
    }
    // Sorting makes the result independent of the order of the records. The order is by UTF-16
    // code unit, not by any language's alphabet.
    std::sort(library.begin(), library.end());
    std::sort(others.begin(), others.end());
    names.RemoveAll();
    // Libraries come first, so libraryCount is also the index of the first other package. With
    // libraries c and b and another package a, names becomes b, c, a and the count is 2.
    for (const auto* group : {&library, &others})
        for (const std::u16string& name : *group) names.Add(name.c_str());
    // The caller may pass null if it needs only the names.
    if (libraryCount) *libraryCount = static_cast<std::int64_t>(library.size());
}
