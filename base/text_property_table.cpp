// CTextPropertyTable: look-ups through the parent chain, the three forms' removal, and text-table files.
#include "base/text_property_table.h"

#include <memory>
#include <string>

#include "base/number_text.h"
#include "base/prop_value.h"
#include "base/safe_file_save.h"
#include "base/text_table_lex.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

CTextPropertyTable::~CTextPropertyTable() { delete m_store; }

const WCHAR* CTextPropertyTable::FindInParents(const CTextPropertyTable* table, const WCHAR* key) {
    if (IsEmptyText(key)) return nullptr;
    // The nearest table with the key wins and hides its parents' values. The parents must not form
    // a ring, or the search for an absent key would not end.
    for (; table; table = table->m_parent) {
        std::int64_t index = table->m_store->FindLast(key);
        if (index >= 0) return table->m_store->GetValueAt(index);
    }
    return nullptr;
}

const WCHAR* CTextPropertyTable::GetValue(const WCHAR* key, const WCHAR* defaultValue) const {
    const WCHAR* value = FindInParents(this, key);
    return value ? value : defaultValue;
}

int CTextPropertyTable::GetInt(const WCHAR* key, int defaultValue) const {
    const WCHAR* value = FindInParents(this, key);
    // The default serves an absent key only. A value that does not start with a number reads as 0,
    // and "12px" reads as 12.
    return value ? _wtoi(value) : defaultValue;
}

bool CTextPropertyTable::GetBool(const WCHAR* key) const {
    const WCHAR* value = FindInParents(this, key);
    bool truth = false;
    if (value) ParseBoolWord(value, truth);
    return truth;
}

bool CTextPropertyTable::SetInt(const WCHAR* key, int n) {
    if (!IsWritableTableKey(key)) return false;
    // Room for the longest 64-bit value: 19 digits, a sign and the terminator make 21 units.
    WCHAR digits[24];
    m_store->Set(key, Int64ToText(n, digits));
    return true;
}

bool CTextPropertyTable::LoadFromText(const WCHAR* text, bool skipBlockKeys, std::int64_t* pLimitLine) {
    if (pLimitLine) *pLimitLine = 0;
    // The old entries are set aside (not copied) until the text is known not to be refused for its cost.
    std::unique_ptr<CTableStore> previous(CTableStore::CreateOfKind(m_store->GetKind()));
    // The two stores trade contents while m_store stays the same object. The old entries live in
    // previous until the return and are then dropped, unless they are swapped back.
    previous->Swap(*m_store);
    if (IsEmptyText(text)) return true;
    std::int64_t limitLine = 0;
    const bool parsed = ParseText(text, text + wcslen(text), nullptr, 0, skipBlockKeys, &limitLine);
    // Just the cost limit brings the old entries back. After any other failed parse the store
    // keeps what ParseText left in it, and the previous entries are lost.
    if (limitLine > 0) {
        m_store->Swap(*previous);
        if (pLimitLine) *pLimitLine = limitLine;
    }
    return parsed;
}

bool CTextPropertyTable::LoadFile(const WCHAR* path, std::int64_t* pLimitLine) {
    if (pLimitLine) *pLimitLine = 0;
    if (IsEmptyText(path)) return false;
    CMMem bytes;
    // A failed read returns before the store is touched, whereas a file that decodes to an empty
    // text empties the store and counts as success.
    if (bytes.LoadFile(path) < 0) return false;
    // Must live until LoadFromText returns, since the decoded text may lie in it or in bytes.
    CWString decoded;
    return LoadFromText(bytes.DecodeText(decoded), false, pLimitLine);
}

bool CTextPropertyTable::SaveFile(const WCHAR* path, CWString* pErrorText) const {
    CWString ignored;
    CWString& error = pErrorText ? *pErrorText : ignored;
    error.Free();
    if (IsEmptyText(path)) {
        error.Assign(u"No file name was given to save the table to.");
        return false;
    }
    CWString text;
    std::int64_t badIndex = -1;
    // The whole text is built in memory first, so a key that cannot be written is reported through
    // badIndex before the file is touched.
    if (!m_store->WriteText(text, 0, m_store->GetCount(), nullptr, 0, &badIndex)) {
        error.Format(u"The key \"%s\" cannot be saved to \"%s\": keys are names joined by dots.",
                     m_store->GetKeyAt(badIndex), path);
        return false;
    }
    const std::string utf8 = Utf16ToUtf8(text.GetText(), static_cast<std::size_t>(text.GetLength()));
    if (!SaveBytesToFileSafely(path, utf8.data(), static_cast<std::int64_t>(utf8.size()))) {
        error.Format(u"The file \"%s\" could not be written.", path);
        return false;
    }
    return true;
}

bool CSortedTextPropertyTable::Remove(const WCHAR* key) {
    CTableStore* store = GetStore();
    std::int64_t last = store->FindLast(key);
    if (last < 0) return false;
    // Equal keys are neighbours in this store, so walking back from the last one finds the run.
    // With the key at 2, 3 and 4, first goes from 4 to 2 and the entries are removed in the order
    // 4, 3, 2, which keeps the lower indexes valid.
    std::int64_t first = last;
    while (first > 0 && wcscmp(store->GetKeyAt(first - 1), store->GetKeyAt(last)) == 0) --first;
    for (std::int64_t i = last; i >= first; --i) store->RemoveAt(i);
    return true;
}

bool CUniqueTextPropertyTable::Remove(const WCHAR* key) {
    // The store holds one entry per key, so a single removal is enough.
    std::int64_t index = GetStore()->FindFirst(key);
    if (index < 0) return false;
    GetStore()->RemoveAt(index);
    return true;
}

bool CNotSortedTextPropertyTable::Remove(const WCHAR* key) {
    CTableStore* store = GetStore();
    std::int64_t before = store->GetCount();
    // A null key removes the entries whose key is empty.
    const WCHAR* wanted = key ? key : kEmptyText;
    // Equal keys may be scattered here, so all entries are checked. Going backwards matters: a
    // removal moves the later entries down, and a forward loop would skip the one after it.
    for (std::int64_t i = before - 1; i >= 0; --i)
        if (wcscmp(store->GetKeyAt(i), wanted) == 0) store->RemoveAt(i);
    return store->GetCount() != before;
}
