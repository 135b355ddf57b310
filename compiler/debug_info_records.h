// The records of a debug-information object: CPrgDebugInfo maps the element ids of one program document
// to the output names the back end emits and back; CResultSourceFileDebugInfo tells for every line of
// one generated source file which element produced it. Both keep their stored form.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/mem.h"
#include "base/object_serialize.h"
#include "base/wstring.h"
#include "compiler/debug_info_maps.h"

// The part of a stored path after its last backslash, with its case-insensitive hash.
struct CDocNameKey {
    explicit CDocNameKey(const WCHAR* path);
    const WCHAR* name;
    std::uint32_t hash;
};

// A file-name text kept with its case-insensitive hash.
struct CDocName {
    void Set(const WCHAR* name, std::uint32_t nameHash);
    // Hash first, then the texts without regard to the case of a to z.
    bool Matches(const WCHAR* name, std::uint32_t nameHash) const;
    bool Save(CBaseOutputStream& stream) const;
    // False when the text is malformed.
    bool Load(CBaseInputStream& stream);

    CWString text;
    std::uint32_t hash = 0;
};

class CPrgDebugInfo : public CCommonBaseWithDestroyer, public IObjectSerialize {
public:
    // A record made during a compile has smaller maps than one the file reader fills.
    explicit CPrgDebugInfo(std::int64_t bucketCount = kDebugMapCompileBuckets);

    const CDocName& GetDocName() const { return m_docName; }
    void SetDocName(const CDocNameKey& key) { m_docName.Set(key.name, key.hash); }
    // Empties the pool and the three maps; the name stays.
    void ClearNames();

    // The output name (an empty one still takes a zero unit of the pool) as the id's name and in the
    // name map; a non-empty alternative name as the id's alternative name.
    void RecordElementNames(std::uint64_t id, const WCHAR* outName, const WCHAR* altName);
    // A non-empty name into the name map for the id.
    void AddOutNameForId(const WCHAR* name, std::uint64_t id);

    // The output name recorded for the id; empty when none.
    const WCHAR* GetOutName(std::uint64_t id) const { return TextAt(m_outNames.Lookup(id)); }
    const WCHAR* GetAltOutName(std::uint64_t id) const { return TextAt(m_altNames.Lookup(id)); }
    // The id the name map holds for the name; 0 when none.
    std::uint64_t FindIdByName(const WCHAR* name) const { return m_nameIds.Lookup(name); }
    std::int64_t GetPoolSize() const { return m_pool.GetSize(); }
    const COutName2IDMap& GetNameMap() const { return m_nameIds; }

    // The framed base part, the name, the pool and the three maps.
    bool SaveToStream(CBaseOutputStream& stream);
    // The same back; false for anything malformed, with the stream's error code set on a short read.
    bool LoadFromStream(CBaseInputStream& stream);

private:
    // The pool text at the offset; empty for none.
    const WCHAR* TextAt(std::int32_t offset) const;

    CDocName m_docName;
    CNamePool m_pool;
    CDebugIdMap m_outNames;
    CDebugIdMap m_altNames;
    COutName2IDMap m_nameIds;
};

class CResultSourceFileDebugInfo : public CCommonBaseWithDestroyer, public IObjectSerialize {
public:
    static constexpr std::int64_t kLineEntryBytes = 16;

    CResultSourceFileDebugInfo() { m_lines.SetStep(2048); }
    CResultSourceFileDebugInfo(const WCHAR* packageName, const WCHAR* filePath, const CDocNameKey& document,
                               bool isLibrary);

    const WCHAR* GetPackageName() const { return m_packageName.GetText(); }
    const WCHAR* GetFilePath() const { return m_filePath.GetText(); }
    const CDocName& GetDocName() const { return m_docName; }
    void SetDocName(const CDocNameKey& key) { m_docName.Set(key.name, key.hash); }
    bool IsLibrary() const { return m_isLibrary; }

    // The next generated line: the element that produced it (0: none) and the back end's own value.
    void AddLine(std::uint64_t elementId, std::int64_t backEndValue);
    void ClearLines() { m_lines.SetSize(0); }
    std::int64_t GetLineCount() const { return m_lines.GetSize() / kLineEntryBytes; }
    // Of the 0-based line index.
    std::uint64_t GetLineElementId(std::int64_t index) const;
    std::int64_t GetLineBackEndValue(std::int64_t index) const;
    // From the line index (clamped into the map) on, the first line with an element id: that id, with
    // its index in *first and in *count the number of consecutive lines with the same id. 0 when the map
    // is empty or no such line follows (then *first is the given index and *count 0).
    std::uint64_t FindMarkFrom(std::int64_t lineIndex, std::int64_t* first, std::int64_t* count) const;

    bool SaveToStream(CBaseOutputStream& stream);
    // False for anything malformed (a line map that is no whole number of entries among others).
    bool LoadFromStream(CBaseInputStream& stream);

private:
    CWString m_packageName;
    CWString m_filePath;
    CDocName m_docName;
    CMMem m_lines;
    bool m_isLibrary = false;
};
