// Table stores: bulk copies with and without key prefixes, and the three kinds' inserts and look-ups.
#include "base/table_store.h"

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "port/wide_crt.h"

namespace {
// A store that adds another store's entries to itself reads them from a snapshot, so that its own
// inserts do not move what it is reading.
const CTableStore& StableSource(const CTableStore& self, const CTableStore& other,
                                CNotSortedTableStore& copy) {
    // Another store comes back as it is, so nothing is copied and copy stays empty.
    if (&self != &other) return other;
    // The snapshot is a not-sorted store, so it keeps the order of the indexes and entries with
    // equal keys. The result then refers to the caller's copy, which must live as long as the
    // result is used.
    for (std::int64_t i = 0, n = other.GetCount(); i < n; ++i)
        copy.Set(other.GetKeyAt(i), other.GetValueAt(i));
    return copy;
}
}  // namespace

CTableStore* CTableStore::CreateOfKind(int kind) {
    // The caller owns the new store.
    if (kind == kSorted) return new CSortedTableStore;
    if (kind == kUnique) return new CUniqueTableStore;
    return new CNotSortedTableStore;
}

void CTableStore::AddAll(const CTableStore& other) {
    CNotSortedTableStore copy;
    const CTableStore& source = StableSource(*this, other, copy);
    // The count is taken once before the loop, so entries that Set adds are not visited.
    for (std::int64_t i = 0, n = source.GetCount(); i < n; ++i) Set(source.GetKeyAt(i), source.GetValueAt(i));
}

void CTableStore::AddAllPrefixed(const WCHAR* prefix, const CTableStore& other) {
    if (IsEmptyText(prefix)) return AddAll(other);
    CNotSortedTableStore copy;
    const CTableStore& source = StableSource(*this, other, copy);
    CWString head(prefix);
    // The dot goes onto the head once; with prefix "a" the key "b" becomes "a.b".
    head.AddChar(u'.');
    CWString key;
    for (std::int64_t i = 0, n = source.GetCount(); i < n; ++i) {
        key.InitConcatText(head, source.GetKeyAt(i));
        Set(key.GetText(), source.GetValueAt(i));
    }
}

void CTableStore::ImportPrefixed(const WCHAR* prefix, const CTableStore& other) {
    CNotSortedTableStore copy;
    const CTableStore& source = StableSource(*this, other, copy);
    // A null prefix counts as empty. With length 0 the comparison below matches each key, so the
    // dot test alone picks the keys that begin with a dot.
    std::size_t n = prefix ? wcslen(prefix) : 0;
    for (std::int64_t i = 0, count = source.GetCount(); i < count; ++i) {
        const WCHAR* key = source.GetKeyAt(i);
        // The comparison comes first: only a key that holds the whole prefix has a unit at n to
        // look at. With prefix "a", "a.b" is set as "b", while "ab.c" is passed over because its
        // unit 1 is not a dot.
        if (wcsncmp(key, n ? prefix : u"", n) == 0 && key[n] == u'.') Set(key + n + 1, source.GetValueAt(i));
    }
}

void CTableStore::SetOrAdd(const WCHAR* key, const WCHAR* value) {
    std::int64_t index = FindFirst(key);
    if (index >= 0)
        SetValueAt(index, value);
    else
        Set(key, value);
}

void CPairedTableStore::RemoveAll() {
    Keys().RemoveAll();
    m_values.RemoveAll();
}

void CPairedTableStore::Swap(CTableStore& other) {
    auto* peer = dynamic_cast<CPairedTableStore*>(&other);
    // Stores of different kinds are left alone, because their keys follow different rules of order
    // and uniqueness.
    if (!peer || peer == this || other.GetKind() != GetKind()) return;
    Keys().SwapBlock(peer->Keys());
    m_values.SwapBlock(peer->m_values);
}

void CPairedTableStore::CopyFrom(const CTableStore& other) {
    auto* peer = dynamic_cast<const CPairedTableStore*>(&other);
    if (!peer || peer == this || other.GetKind() != GetKind()) return;
    // The old pairs go first because the new ones are appended. The test against itself above
    // keeps a store from emptying its own source here.
    RemoveAll();
    Keys().AppendCopies(peer->Keys());
    m_values.AppendCopies(peer->m_values);
}

void CPairedTableStore::RemoveAt(std::int64_t index) {
    // Key and value of an entry share one index, so both arrays must lose the same position.
    Keys().FreeRange(index, 1);
    m_values.FreeRange(index, 1);
}

bool CPairedTableStore::WriteTo(CBaseOutputStream& stream) const {
    return Keys().WriteTo(stream) && m_values.WriteTo(stream);
}

bool CPairedTableStore::ReadFrom(CBaseInputStream& stream) {
    Keys().ReadFrom(stream);
    m_values.ReadFrom(stream);
    std::int64_t keys = Keys().GetCount(), values = m_values.GetCount();
    // An error the stream already has is kept; the mismatch is reported only when both arrays
    // seemed to read well.
    if (keys != values && stream.GetErrorCode() == kStreamOk) stream.SetErrorCode(kStreamMalformed);
    // The longer array is cut to the shorter one even after an error. With 5 keys and 3 values,
    // keys 3 and 4 are freed, so each remaining key has its value.
    if (keys > values) Keys().FreeRange(values, keys - values);
    if (values > keys) m_values.FreeRange(keys, values - keys);
    return stream.GetErrorCode() == kStreamOk;
}

void CNotSortedTableStore::Set(const WCHAR* key, const WCHAR* value) {
    m_keys.Add(key);
    m_values.Add(value);
}

void CSortedTableStore::Set(const WCHAR* key, const WCHAR* value) {
    // The value goes in at the index the key was given, which keeps the two arrays parallel.
    m_values.InsertCopyAt(m_keys.InsertSorted(key, true), value);
}

void CUniqueTableStore::Set(const WCHAR* key, const WCHAR* value) {
    std::int64_t index = -1;
    // The index is filled in both cases: a result of 0 or more means a new key, whose value is
    // inserted there, and a negative one means the key exists and its value is replaced.
    if (m_keys.InsertUnique(key, &index) >= 0)
        m_values.InsertCopyAt(index, value);
    else
        m_values.SetAt(index, value);
}
