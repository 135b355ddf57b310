// Reading the welcome page's messages.
#include "ide/welcome/welcome_page_message.h"

namespace {

// Reads the page's messages with a small JSON reader that knows just the two accepted shapes. The
// reader moves one pointer forward through the text, and its reading steps return false on a
// mismatch, so the parser can chain them with && and stop at the first failure. Whether the first
// character after any blanks is a digit decides which shape is tried. A failed read ends as a
// message of kind kNone.
class CMessageReader {
public:
    // Keeps pointers into the text without copying it, so the string must outlive the reader.
    explicit CMessageReader(const std::u16string& text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    void SkipBlanks() {
        while (m_p < m_end && (*m_p == u' ' || *m_p == u'\t' || *m_p == u'\r' || *m_p == u'\n')) ++m_p;
    }
    // On a mismatch the blanks are used up but the character is not, so it can still be tested for
    // something else.
    bool Take(char16_t c) {
        SkipBlanks();
        if (m_p >= m_end || *m_p != c) return false;
        ++m_p;
        return true;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_p == m_end;
    }
    // Also moves past leading blanks, which ReadNumber does not do itself; call this first.
    bool AtDigit() {
        SkipBlanks();
        return m_p < m_end && *m_p >= u'0' && *m_p <= u'9';
    }
    // A decimal number of up to 18 digits.
    bool ReadNumber(std::int64_t& value) {
        value = 0;
        int digits = 0;
        for (; m_p < m_end && *m_p >= u'0' && *m_p <= u'9'; ++m_p, ++digits) {
            // Eighteen digits stay below 10^18, well within 64 bits, so the sum cannot overflow.
            // Leading zeros count towards the limit.
            if (digits == 18) return false;
            value = value * 10 + (*m_p - u'0');
        }
        return digits > 0;
    }
    // A JSON string with its escapes; raw control characters are refused.
    bool ReadString(std::u16string& out) {
        out.clear();
        if (!Take(u'"')) return false;
        while (m_p < m_end) {
            const char16_t c = *m_p++;
            // An escaped quote never gets here, because ReadEscape takes it together with its
            // backslash.
            if (c == u'"') return true;
            if (c < 0x20) return false;
            if (c != u'\\') {
                out.push_back(c);
                continue;
            }
            // The end is tested here because ReadEscape reads its first character without a check.
            if (m_p >= m_end || !ReadEscape(out)) return false;
        }
        // The text ended before the closing quote.
        return false;
    }

private:
    bool ReadEscape(std::u16string& out) {
        const char16_t c = *m_p++;
        switch (c) {
            case u'"': case u'\\': case u'/': out.push_back(c); return true;
            case u'b': out.push_back(u'\b'); return true;
            case u'f': out.push_back(u'\f'); return true;
            case u'n': out.push_back(u'\n'); return true;
            case u'r': out.push_back(u'\r'); return true;
            case u't': out.push_back(u'\t'); return true;
            case u'u': return ReadUnit(out);
            default: return false;
        }
    }
    bool ReadUnit(std::u16string& out) {
        if (m_end - m_p < 4) return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i, ++m_p) {
            const char16_t h = *m_p;
            const int digit = h >= u'0' && h <= u'9'   ? h - u'0'
                              : h >= u'a' && h <= u'f' ? h - u'a' + 10
                              : h >= u'A' && h <= u'F' ? h - u'A' + 10
                                                       : -1;
            if (digit < 0) return false;
            unit = static_cast<char16_t>(unit * 16 + digit);
        }
        out.push_back(unit);
        return true;
    }

    const char16_t* m_p;
    const char16_t* m_end;
};

}  // namespace

CWelcomePageMessage ParseWelcomePageMessage(const std::u16string& text) {
    CWelcomePageMessage message;
    // Counted in UTF-16 units; a text of exactly the limit is still read.
    if (text.size() > kMaxWelcomeMessageUnits) return message;
    CMessageReader reader(text);
    if (reader.AtDigit()) {
        std::int64_t word = 0;
        if (reader.ReadNumber(word) && reader.AtEnd()) {
            message.kind = CWelcomePageMessage::kDataRequest;
            message.requestWord = word;
        }
        // A text that starts with a digit is never tried as a command: 12x and 1.5 both end here
        // as kNone.
        return message;
    }
    // A separate object takes the strings, so when a later step fails the untouched message is
    // returned and not a half-filled one.
    CWelcomePageMessage command;
    if (reader.Take(u'[') && reader.ReadString(command.command) && reader.Take(u',') &&
        reader.ReadString(command.argument) && reader.Take(u']') && reader.AtEnd()) {
        command.kind = CWelcomePageMessage::kCommand;
        return command;
    }
    return message;
}
