// The text-table reader: entries, condition blocks and nested blocks, and the evaluation of values
// (quoted texts, references to earlier keys, numbers, words and function calls joined by '+').
#include "base/name_rules.h"
#include "base/prop_value.h"
#include "base/text_property_table.h"
#include "base/text_search.h"
#include "base/text_table_lex.h"
#include "port/wide_crt.h"

namespace {

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// One parse or evaluation; it counts how deeply blocks and calls nest, so that no input can exhaust
// the stack, and how much the copies of values cost, so that no input can exhaust memory or time.
class TextTableReader {
public:
    TextTableReader(CTextPropertyTable& table, const WCHAR* textStart, WCHAR keyChar, bool skipBlockKeys)
        : m_table(table), m_textStart(textStart), m_keyChar(keyChar), m_skipBlockKeys(skipBlockKeys) {}

    bool ParseRange(const WCHAR* p, const WCHAR* end, const WCHAR* prefix);
    bool Evaluate(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix);
    // The line (from 1) where copies went past a bound, or 0.
    std::int64_t GetLimitLine() const { return m_limitLine; }

private:
    // Guards one level of nesting.
    class Level {
    public:
        explicit Level(TextTableReader& reader) : m_reader(reader) { ++m_reader.m_depth; }
        ~Level() { --m_reader.m_depth; }
        bool Allowed() const { return m_reader.m_depth <= kMaxTextTableNesting; }

    private:
        TextTableReader& m_reader;
    };

    bool ParseEntry(const WCHAR*& p, const WCHAR* end, const WCHAR* prefix);
    // p on '{': parses the block when apply is set and leaves p after its '}'.
    bool ParseBlock(const WCHAR*& p, const WCHAR* end, const WCHAR* prefix, bool apply);
    bool ReadTerm(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix);
    static bool ReadQuoted(const WCHAR*& p, const WCHAR* end, CWString& result);
    bool ReadReference(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix);
    const WCHAR* LookUpReference(const WCHAR* name, std::int64_t length, const WCHAR* prefix) const;
    bool ReadNameOrCall(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix);
    bool ReadArguments(const WCHAR*& p, const WCHAR* end, CMTextArray& args, const WCHAR* prefix);
    const WCHAR* SkipKeyChar(const WCHAR* p, const WCHAR* end) const {
        return m_keyChar && p < end && *p == m_keyChar ? p + 1 : p;
    }
    // Appends a copied value to result unless it takes the value or the whole text past its bound; a
    // refusal remembers the line of at.
    bool AppendCopy(CWString& result, const WCHAR* copy, std::int64_t length, const WCHAR* at);

    CTextPropertyTable& m_table;
    const WCHAR* m_textStart;
    WCHAR m_keyChar;
    bool m_skipBlockKeys;
    int m_depth = 0;
    std::int64_t m_copiedBytes = 0;
    std::int64_t m_limitLine = 0;
};

bool TextTableReader::AppendCopy(CWString& result, const WCHAR* copy, std::int64_t length,
                                 const WCHAR* at) {
    const std::int64_t bytes = length * static_cast<std::int64_t>(sizeof(WCHAR));
    if (result.GetLength() * static_cast<std::int64_t>(sizeof(WCHAR)) + bytes > kMaxReferencedValueBytes ||
        m_copiedBytes + bytes > kMaxTextReferenceBytes) {
        m_limitLine = 1 + CountChar(m_textStart, at - m_textStart, u'\n');
        return false;
    }
    m_copiedBytes += bytes;
    result.AppendText(copy, length);
    return true;
}

bool TextTableReader::ParseRange(const WCHAR* p, const WCHAR* end, const WCHAR* prefix) {
    if (p >= end) return false;
    for (;;) {
        p = SkipTableBlanksAndComments(p, end);
        if (p >= end) return true;
        if (!ParseEntry(p, end, prefix)) return false;
        if (p >= end) return true;
        p = SkipTableBlanks(p, end);
        if (p < end && *p == u',') ++p;
    }
}

bool TextTableReader::ParseEntry(const WCHAR*& p, const WCHAR* end, const WCHAR* prefix) {
    CWString value;
    if (*p == u'=') return Evaluate(++p, end, value, prefix);  // a value without a key: evaluated only

    const WCHAR* keyStart = p;
    if (*p == u'.') ++p;
    const WCHAR* nameEnd = SkipDottedNameInRange(SkipKeyChar(p, end), end);
    if (!nameEnd) return false;
    p = SkipTableBlanks(nameEnd, end);
    bool blockFollows = false;
    if (p < end && *p == u'=') {
        if (!Evaluate(++p, end, value, prefix)) return false;
    } else {
        blockFollows = p < end && *p == u'{';
    }

    if (*keyStart == u'.') {
        static constexpr WCHAR kCondition[] = u".Condition";
        constexpr std::int64_t kConditionLength = sizeof kCondition / sizeof(WCHAR) - 1;
        if (nameEnd - keyStart != kConditionLength || wcsncmp(keyStart, kCondition, kConditionLength) != 0)
            return false;
        p = SkipTableBlanks(p, end);
        if (p >= end || *p != u'{') return false;
        bool truth = false;
        ParseBoolWord(value.GetText(), truth);
        return ParseBlock(p, end, prefix, truth);
    }

    CWString key(prefix);
    key.AppendText(keyStart, nameEnd - keyStart);
    // Keys have at most as many parts as the writer writes, which also bounds the prefixes that a
    // reference inside a block tries.
    if (CountChar(key.GetText(), key.GetLength(), u'.') >= kMaxTableKeyParts) return false;
    if (!(m_skipBlockKeys && blockFollows)) m_table.GetStore()->Set(key.GetText(), value.GetText());
    p = SkipTableBlanksAndComments(p, end);
    if (p >= end || *p != u'{') return true;
    key.AddChar(u'.');
    return ParseBlock(p, end, key.GetText(), true);
}

bool TextTableReader::ParseBlock(const WCHAR*& p, const WCHAR* end, const WCHAR* prefix, bool apply) {
    const WCHAR* inside = p + 1;
    const WCHAR* close = inside;
    if (!SkipToClosingBrace(close, end)) return false;
    if (apply) {
        Level level(*this);
        if (!level.Allowed() || !ParseRange(inside, close, prefix)) return false;
    }
    p = close + 1;
    return true;
}

bool TextTableReader::Evaluate(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix) {
    result.EmptyKeepingBlock();
    Level level(*this);
    if (!level.Allowed()) return false;
    for (;;) {
        p = SkipTableBlanks(p, end);
        if (p >= end || !ReadTerm(p, end, result, prefix)) return false;
        p = SkipTableBlanks(p, end);
        if (p >= end || *p != u'+') return true;
        ++p;
    }
}

bool TextTableReader::ReadTerm(const WCHAR*& p, const WCHAR* end, CWString& result, const WCHAR* prefix) {
    WCHAR c = *p;
    if (c == u'"' || c == u'\'') return ReadQuoted(p, end, result);
    if (c == u'#') return ReadReference(p, end, result, prefix);
    if (c == u'+' || c == u'-' || IsDigit(c)) {
        const WCHAR* start = p;
        if (!SkipNumberText(p, end)) return false;
        result.AppendText(start, p - start);
        return true;
    }
    return ReadNameOrCall(p, end, result, prefix);
}

bool TextTableReader::ReadQuoted(const WCHAR*& p, const WCHAR* end, CWString& result) {
    const WCHAR quote = *p++;
    const WCHAR* run = p;  // units taken as they are
    for (; p < end; ++p) {
        if (*p == quote) {
            result.AppendText(run, p - run);
            ++p;
            return true;
        }
        if (*p != u'\\' || p + 1 >= end) continue;
        result.AppendText(run, p - run);
        switch (*++p) {
            case u'"':
                result.AddChar(u'"');
                break;
            case u'\\':
                result.AddChar(u'\\');
                break;
            case u'n':
                result.AddChar(u'\n');
                break;
            case u'r':
                result.AddChar(u'\r');
                break;
            case u't':
                result.AddChar(u'\t');
                break;
            default:
                result.AddChar(u'\\');
                result.AddChar(*p);
        }
        run = p + 1;
    }
    return false;
}

bool TextTableReader::ReadReference(const WCHAR*& p, const WCHAR* end, CWString& result,
                                    const WCHAR* prefix) {
    const WCHAR* name = ++p;
    const WCHAR* nameEnd = SkipDottedNameInRange(SkipKeyChar(name, end), end);
    if (!nameEnd) return false;
    const WCHAR* found = LookUpReference(name, nameEnd - name, prefix);
    if (!found || !AppendCopy(result, found, static_cast<std::int64_t>(wcslen(found)), name)) return false;
    p = nameEnd;
    return true;
}

// Inside a block a plain name is looked for under the block's prefix and then under each shorter
// prefix; then, as it is, in the table and its parents. One key text serves every candidate: it is cut
// back to the next shorter prefix and the name appended again.
const WCHAR* TextTableReader::LookUpReference(const WCHAR* name, std::int64_t length,
                                              const WCHAR* prefix) const {
    const CTableStore* store = m_table.GetStore();
    CWString key;
    if (!IsEmptyText(prefix) && CountChar(name, length, u'.') == 0) {
        key.Assign(prefix);
        for (std::int64_t cut = key.GetLength(); cut > 0;) {
            key.SetLengthPadded(cut);
            key.AppendText(name, length);
            std::int64_t index = store->FindLast(key.GetText());
            if (index >= 0) return store->GetValueAt(index);
            do --cut;
            while (cut > 0 && prefix[cut - 1] != u'.');
        }
    }
    key.AssignN(name, length);
    std::int64_t index = store->FindLast(key.GetText());
    if (index >= 0) return store->GetValueAt(index);
    return CTextPropertyTable::FindInParents(m_table.GetParent(), key.GetText());
}

bool TextTableReader::ReadNameOrCall(const WCHAR*& p, const WCHAR* end, CWString& result,
                                     const WCHAR* prefix) {
    const WCHAR* name = SkipKeyChar(p, end);
    const WCHAR* nameEnd = SkipExpressionName(name, end);
    if (!nameEnd) return false;
    const WCHAR* after = SkipTableBlanks(nameEnd, end);
    if (after >= end || *after != u'(') {
        result.AppendText(name, nameEnd - name);  // a word stands for itself
        p = nameEnd;
        return true;
    }
    p = after + 1;
    CMTextArray args;
    if (!ReadArguments(p, end, args, prefix)) return false;
    CWString functionName;
    functionName.AssignN(name, nameEnd - name);
    CWString called;
    return m_table.CallFunction(functionName.GetText(), args, called) &&
           AppendCopy(result, called.GetText(), called.GetLength(), name);
}

bool TextTableReader::ReadArguments(const WCHAR*& p, const WCHAR* end, CMTextArray& args,
                                    const WCHAR* prefix) {
    p = SkipTableBlanks(p, end);
    if (p < end && *p == u')') {
        ++p;
        return true;
    }
    CWString arg;
    for (;;) {
        if (!Evaluate(p, end, arg, prefix)) return false;
        args.Add(arg.GetText());
        p = SkipTableBlanks(p, end);
        if (p >= end) return false;
        if (*p++ == u')') return true;
        if (p[-1] != u',') return false;
    }
}

}  // namespace

bool CTextPropertyTable::ParseText(const WCHAR* from, const WCHAR* to, const WCHAR* prefix, WCHAR keyChar,
                                   bool skipBlockKeys, std::int64_t* pLimitLine) {
    TextTableReader reader(*this, from, keyChar, skipBlockKeys);
    const bool parsed = reader.ParseRange(from, to, prefix);
    if (pLimitLine) *pLimitLine = reader.GetLimitLine();
    return parsed;
}

bool CTextPropertyTable::EvalExpression(const WCHAR*& pos, const WCHAR* end, CWString& result,
                                        const WCHAR* prefix, WCHAR keyChar) {
    return TextTableReader(*this, pos, keyChar, false).Evaluate(pos, end, result, prefix);
}
