// Loading a translation dictionary file.
#include "model/name_table_file.h"

#include "base/name_rules.h"
#include "base/table_store.h"
#include "model/text_scan.h"
#include "port/wide_crt.h"

namespace {

// Loads a translation table from a file and keeps just the rows whose key and value are
// well-formed dotted names, an empty value being allowed.
const WCHAR* TextEnd(const WCHAR* text) { return text + wcslen(text); }

bool IsNameTableRow(const WCHAR* key, const WCHAR* value) {
    if (IsEmptyText(key) || SkipDottedNameInRange(key, TextEnd(key)) != TextEnd(key)) return false;
    return IsEmptyText(value) || IsDottedIdentifier(value, TextEnd(value));
}

}  // namespace

bool LoadNameTable(CTextPropertyTable& table, const WCHAR* path) {
    CTableStore& store = *table.GetStore();
    store.RemoveAll();
    if (!table.LoadFile(path)) return false;
    // Runs from the last row down, because removing a row moves the later ones and a forward loop
    // would skip some.
    for (std::int64_t i = store.GetCount() - 1; i >= 0; --i)
        if (!IsNameTableRow(store.GetKeyAt(i), store.GetValueAt(i))) store.RemoveAt(i);
    return true;
}
