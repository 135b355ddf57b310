// CTextPropertyTable: keys mapped to value texts through one owned table store, with look-ups that fall
// back to parent tables, a cookie table and extra functions for the values, and the text-table files.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/table_store.h"
#include "base/text_array.h"
#include "base/wstring.h"

struct ExprFunctionRow;

class CTextPropertyTable : public CCommonBaseWithDestroyer {
public:
    ~CTextPropertyTable() override;
    CTextPropertyTable(const CTextPropertyTable&) = delete;
    CTextPropertyTable& operator=(const CTextPropertyTable&) = delete;

    // Removes the entries with the key as the form of the table does; false when there was none.
    virtual bool Remove(const WCHAR* key) = 0;

    CTableStore* GetStore() const { return m_store; }
    // Parent, cookie table and function rows are not owned; the owner keeps them alive while in use.
    CTextPropertyTable* GetParent() const { return m_parent; }
    void SetParent(CTextPropertyTable* parent) { m_parent = parent; }
    CTextPropertyTable* GetCookieTable() const { return m_cookie; }
    void SetCookieTable(CTextPropertyTable* cookie) { m_cookie = cookie; }
    const ExprFunctionRow* GetFunctionTable() const { return m_functions; }
    // Rows searched before the built-in ones, ended by a row without a handler.
    void SetFunctionTable(const ExprFunctionRow* rows) { m_functions = rows; }

    // The last value of the key in the table, else in its parents in turn; null when absent or for an
    // empty key.
    static const WCHAR* FindInParents(const CTextPropertyTable* table, const WCHAR* key);
    const WCHAR* GetValue(const WCHAR* key, const WCHAR* defaultValue) const;
    int GetInt(const WCHAR* key, int defaultValue) const;
    // False when absent; otherwise the boolean word reading of the value (empty is true).
    bool GetBool(const WCHAR* key) const;
    // Sets the decimal text of n; false (nothing stored) for a key that a text table cannot hold.
    bool SetInt(const WCHAR* key, int n);

    // Empties the store, then reads the text. skipBlockKeys leaves out keys directly followed by a block.
    // When references copy more than the reader allows, the store keeps what it held before and
    // *pLimitLine (when given) gets the line of the reference, counted from 1; otherwise it gets 0.
    bool LoadFromText(const WCHAR* text, bool skipBlockKeys = false, std::int64_t* pLimitLine = nullptr);
    // Reads a file in UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark. A file
    // whose references copy too much leaves the store as it was, as LoadFromText tells.
    bool LoadFile(const WCHAR* path, std::int64_t* pLimitLine = nullptr);
    // Writes every entry as UTF-8 without a byte-order mark. The file is written beside the target and
    // renamed into place, so a failed save leaves the old file as it was. On failure *pErrorText (when
    // given) says why.
    bool SaveFile(const WCHAR* path, CWString* pErrorText = nullptr) const;

    // The reader: entries of from ... to stored under prefix (empty, or ending with '.'). keyChar (0 for
    // none) is a unit that keys and names may start with.
    bool ParseText(const WCHAR* from, const WCHAR* to, const WCHAR* prefix, WCHAR keyChar,
                   bool skipBlockKeys, std::int64_t* pLimitLine = nullptr);
    // One value expression from pos; pos ends after it and result holds its text.
    bool EvalExpression(const WCHAR*& pos, const WCHAR* end, CWString& result, const WCHAR* prefix,
                        WCHAR keyChar);
    // Calls the first function row (own rows first, then the built-in ones) whose name and arity fit;
    // false when none does.
    bool CallFunction(const WCHAR* name, const CMTextArray& args, CWString& result);

protected:
    // Takes ownership of the store.
    explicit CTextPropertyTable(CTableStore* store) : m_store(store) {}

private:
    CTextPropertyTable* m_parent = nullptr;
    CTextPropertyTable* m_cookie = nullptr;
    const ExprFunctionRow* m_functions = nullptr;
    CTableStore* m_store;
};

// Equal keys kept in key order; Remove takes every entry of the key.
class CSortedTextPropertyTable : public CTextPropertyTable {
public:
    CSortedTextPropertyTable() : CTextPropertyTable(new CSortedTableStore) {}
    bool Remove(const WCHAR* key) override;
};

// One entry per key in key order.
class CUniqueTextPropertyTable : public CTextPropertyTable {
public:
    CUniqueTextPropertyTable() : CTextPropertyTable(new CUniqueTableStore) {}
    bool Remove(const WCHAR* key) override;
};

// Entries in the order they were set; Remove takes every entry of the key.
class CNotSortedTextPropertyTable : public CTextPropertyTable {
public:
    CNotSortedTextPropertyTable() : CTextPropertyTable(new CNotSortedTableStore) {}
    bool Remove(const WCHAR* key) override;
};
