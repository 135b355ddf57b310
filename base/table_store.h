// Table stores: the key/value text pairs of a text property table, reachable by index and by key, in
// three kinds: not sorted (insertion order), sorted (equal keys allowed) and unique (one entry per key).
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/string_sort_array.h"
#include "base/text_array.h"
#include "base/wstring.h"

class CBaseInputStream;
class CBaseOutputStream;

class CTableStore : public CCommonBase, public CPoolAllocated {
public:
    enum Kind { kNotSorted = 0, kSorted = 1, kUnique = 2 };
    // Growth step, in bytes, of the key and value arrays.
    static constexpr std::int64_t kArrayStep = 256;

    CTableStore() = default;
    CTableStore(const CTableStore&) = delete;
    CTableStore& operator=(const CTableStore&) = delete;
    virtual ~CTableStore() = default;

    virtual void RemoveAll() = 0;
    // Both act only when the other store is of the same kind.
    virtual void Swap(CTableStore& other) = 0;
    virtual void CopyFrom(const CTableStore& other) = 0;
    // Set of every entry of other, in its order.
    virtual void AddAll(const CTableStore& other);
    // Set of every entry of other under "prefix." + its key; an empty prefix adds the keys as they are.
    virtual void AddAllPrefixed(const WCHAR* prefix, const CTableStore& other);
    // Set of the rest of every key of other that starts with "prefix."; other entries are ignored.
    virtual void ImportPrefixed(const WCHAR* prefix, const CTableStore& other);
    virtual void Set(const WCHAR* key, const WCHAR* value) = 0;
    // Indexes are trusted: 0 <= index < count.
    virtual void RemoveAt(std::int64_t index) = 0;
    virtual std::int64_t GetCount() const = 0;
    // Never null: an empty text reads as the shared empty text.
    virtual const WCHAR* GetKeyAt(std::int64_t index) const = 0;
    virtual const WCHAR* GetValueAt(std::int64_t index) const = 0;
    virtual void SetValueAt(std::int64_t index, const WCHAR* value) = 0;
    // Replaces the value of the first entry with the key, or sets a new entry.
    virtual void SetOrAdd(const WCHAR* key, const WCHAR* value);
    virtual std::int64_t FindFirst(const WCHAR* key) const = 0;
    virtual std::int64_t FindLast(const WCHAR* key) const = 0;
    // The key array, then the value array, in the stream form of text arrays; true when the stream has
    // no error afterwards.
    virtual bool WriteTo(CBaseOutputStream& stream) const = 0;
    // Replaces both arrays from that form, keys taken in stored order. After a failure the pairs read
    // completely stay; arrays of different lengths are refused as malformed.
    virtual bool ReadFrom(CBaseInputStream& stream) = 0;
    virtual int GetKind() const = 0;
    // A new empty store of the kind (CTableStore::Kind; anything else gives a not-sorted one).
    static CTableStore* CreateOfKind(int kind);

    // Appends the text-table form of count entries from index first to out. Every key must start with
    // prefix (empty, or ending with '.') and continue with a dotted name that the reader accepts;
    // otherwise nothing is written, false comes back and *pBadIndex (when given) names the entry.
    bool WriteText(CWString& out, std::int64_t first, std::int64_t count, const WCHAR* prefix,
                   std::int64_t depth, std::int64_t* pBadIndex = nullptr) const;

private:
    void WriteRun(CWString& out, std::int64_t first, std::int64_t count, std::int64_t prefixLength,
                  std::int64_t depth) const;
    void WriteBlock(CWString& out, std::int64_t first, std::int64_t count, std::int64_t prefixLength,
                    std::int64_t depth) const;
};

// What the three kinds share: an array of keys and a parallel array of values, both owned texts.
class CPairedTableStore : public CTableStore {
public:
    CPairedTableStore() { m_values.SetStep(kArrayStep); }

    void RemoveAll() override;
    void Swap(CTableStore& other) override;
    void CopyFrom(const CTableStore& other) override;
    void RemoveAt(std::int64_t index) override;
    std::int64_t GetCount() const override { return m_values.GetCount(); }
    const WCHAR* GetKeyAt(std::int64_t index) const override { return Keys().GetAt(index); }
    const WCHAR* GetValueAt(std::int64_t index) const override { return m_values.GetAt(index); }
    void SetValueAt(std::int64_t index, const WCHAR* value) override { m_values.SetAt(index, value); }
    bool WriteTo(CBaseOutputStream& stream) const override;
    bool ReadFrom(CBaseInputStream& stream) override;

protected:
    virtual CMTextArray& Keys() = 0;
    virtual const CMTextArray& Keys() const = 0;
    CMTextArray m_values;
};

class CNotSortedTableStore : public CPairedTableStore {
public:
    CNotSortedTableStore() { m_keys.SetStep(kArrayStep); }

    void Set(const WCHAR* key, const WCHAR* value) override;
    std::int64_t FindFirst(const WCHAR* key) const override { return m_keys.Find(key); }
    std::int64_t FindLast(const WCHAR* key) const override { return m_keys.FindLast(key); }
    int GetKind() const override { return kNotSorted; }

protected:
    CMTextArray& Keys() override { return m_keys; }
    const CMTextArray& Keys() const override { return m_keys; }

private:
    CMTextArray m_keys;
};

class CSortedTableStore : public CPairedTableStore {
public:
    CSortedTableStore() { m_keys.Texts().SetStep(kArrayStep); }

    void Set(const WCHAR* key, const WCHAR* value) override;
    std::int64_t FindFirst(const WCHAR* key) const override { return m_keys.FindFirst(key); }
    std::int64_t FindLast(const WCHAR* key) const override { return m_keys.FindLast(key); }
    int GetKind() const override { return kSorted; }

protected:
    CMTextArray& Keys() override { return m_keys.Texts(); }
    const CMTextArray& Keys() const override { return m_keys.Texts(); }

private:
    CMStringSortArray m_keys;
};

class CUniqueTableStore : public CPairedTableStore {
public:
    CUniqueTableStore() { m_keys.Texts().SetStep(kArrayStep); }

    void Set(const WCHAR* key, const WCHAR* value) override;
    void SetOrAdd(const WCHAR* key, const WCHAR* value) override { Set(key, value); }
    std::int64_t FindFirst(const WCHAR* key) const override { return m_keys.Find(key); }
    std::int64_t FindLast(const WCHAR* key) const override { return m_keys.Find(key); }
    int GetKind() const override { return kUnique; }

protected:
    CMTextArray& Keys() override { return m_keys.Texts(); }
    const CMTextArray& Keys() const override { return m_keys.Texts(); }

private:
    CUniqueStringArray m_keys;
};
