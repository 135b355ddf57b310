// CPrgGroupDebugInfoObject: the debug information of one compile, a reference-counted component object
// known by its class-identity record. It owns one record per compiled program document and one per
// generated source file; the front end fills the first kind, the back end adds the second, and the
// object is saved as the project's .dbg file and read back by debuggers and message mappers.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/ptr_array.h"
#include "base/text_array.h"
#include "compiler/debug_info_records.h"
#include "model/com_object.h"

// The identity record of the debug-information classes' common base.
const CComTypeId& GetComDebugBaseInfoObjectTypeId();

// The header of the stored object.
inline constexpr std::uint32_t kDebugInfoFileMagic = 0x9912ACDE;
inline constexpr std::int32_t kDebugInfoFileVersion = 3;

class CPrgGroupDebugInfoObject : public CComObjectS {
public:
    CPrgGroupDebugInfoObject();
    ~CPrgGroupDebugInfoObject() override;

    static const CComTypeId& GetClassIdRecord();
    const CComTypeId* GetClassId() const override { return &GetClassIdRecord(); }
    // Its own record, that of the debug-information base, or a component base's.
    bool IsKindOf(const CComTypeId* id) const override;

    // Records are owned from the moment they are added.
    void AddDocumentRecord(CPrgDebugInfo* record) { m_documentRecords.Append(record); }
    void AddGeneratedFileRecord(CResultSourceFileDebugInfo* record) { m_generatedFileRecords.Append(record); }
    std::int64_t GetDocumentRecordCount() const { return m_documentRecords.GetCount(); }
    std::int64_t GetGeneratedFileRecordCount() const { return m_generatedFileRecords.GetCount(); }
    CPrgDebugInfo* GetDocumentRecord(std::int64_t index) const {
        return static_cast<CPrgDebugInfo*>(m_documentRecords.GetAt(index));
    }
    CResultSourceFileDebugInfo* GetGeneratedFileRecord(std::int64_t index) const {
        return static_cast<CResultSourceFileDebugInfo*>(m_generatedFileRecords.GetAt(index));
    }

    // Destroys every record of both kinds and empties the lists.
    void Clear();

    // Building. The record of the document's file name: an existing one emptied (its name kept), else a
    // new one appended.
    CPrgDebugInfo* GetDocDebugInfo(const WCHAR* documentPath);
    // The same with the existing record already found (null when none) by a caller that indexes them.
    CPrgDebugInfo* ReuseOrAddDocDebugInfo(CPrgDebugInfo* found, const CDocNameKey& key);
    // The record with that file name, untouched; null when none.
    CPrgDebugInfo* FindDocDebugInfo(const CDocNameKey& key) const;
    // The record of the generated file: an existing one takes the document's file name and loses its
    // lines; otherwise a new record is appended. The caller then adds the lines.
    CResultSourceFileDebugInfo* AddResultSourceFile(const WCHAR* packageName, const WCHAR* filePath,
                                                    const WCHAR* documentPath, bool isLibrary);
    // The first record of the package (any, for an empty package name) whose generated file has the
    // path's file name (case-insensitive); null for an empty path.
    CResultSourceFileDebugInfo* FindResultSourceFile(const WCHAR* packageName, const WCHAR* path) const;
    // The first record whose whole path equals the path case-insensitively; null for an empty path.
    CResultSourceFileDebugInfo* FindResultSourceFileByPath(const WCHAR* path) const;

    // The distinct package names of the generated files (the first record of a name decides): those of
    // library records first, then the others, each group in name order; the array is emptied first and
    // *libraryCount receives the size of the first group.
    void ListGeneratedPackages(std::int64_t* libraryCount, CMTextArray& names) const;

    // Look-ups. The first document whose name map holds a non-zero id for the name, with that id in
    // *id; null (and 0) when none.
    CPrgDebugInfo* FindIdByOutName(const WCHAR* name, std::uint64_t* id) const;
    // The first non-empty output name recorded for the id in the documents of that file name.
    const WCHAR* GetOutNameById(const WCHAR* documentPath, std::uint64_t id) const;
    const WCHAR* GetOutNameByKey(const WCHAR* documentName, std::uint32_t nameHash, std::uint64_t id) const;
    // The first line index (0-based) of the element in the generated files of that document, with the
    // file's record and the index of the last line of the run of equal ids that starts there; -1 (and
    // no record) when none.
    std::int64_t FindLinesOfElement(const WCHAR* documentName, std::uint32_t nameHash, std::uint64_t id,
                                    CResultSourceFileDebugInfo** record, std::int64_t* lastIndex) const;

    // The stored form: magic, version, the two record counts, the framed base part, the document
    // records, the generated-file records. False on any stream error.
    bool SaveToStream(CBaseOutputStream& stream);
    // Replaces the content with the stored form. A bad header leaves the object empty; a bad record
    // ends the load with false, keeping the records read before it.
    bool LoadFromStream(CBaseInputStream& stream);
    bool SaveTo(CBaseOutputStream& stream) override { return SaveToStream(stream); }
    bool LoadFrom(CBaseInputStream& stream, const WCHAR*) override { return LoadFromStream(stream); }

private:
    CMPtrArray m_documentRecords;
    CMPtrArray m_generatedFileRecords;
};
