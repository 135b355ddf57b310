// Splitting go.mod text into tokens, with the escapes of Go's interpreted string literals.
#include "tools/modscan32/mod_lexer.h"

#include <cstdint>

namespace modscan {

namespace {

// Turns go.mod text into tokens, one per call of Next, which skips blanks and comments and then
// picks a reader by the first character. The readers share the position and line counter with
// Next, and each leaves the position just past what it consumed. Line ends are tokens of their
// own, so a carriage return counts as a blank here but a newline does not. Failures go through
// Fail, which puts the current line number before the message. IsValidUtf8 stands apart: the lexer
// does not call it, so checking the input is up to the caller.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Needs pos inside the input. A single slash belongs to the word and only a double one ends it, so
// "a/b//c" gives the word "a/b" and then a comment.
bool EndsBareWord(std::string_view input, std::size_t pos) {
    const char c = input[pos];
    if (IsBlank(c) || c == '\n' || c == '(' || c == ')' || c == '[' || c == ']' || c == ',' || c == '"' ||
        c == '`')
        return true;
    return c == '/' && pos + 1 < input.size() && input[pos + 1] == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a code point already checked for range and surrogates. The lead byte takes the top bits
// and each following byte six more: 0xE9 becomes C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is
// 0x29.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        // The smallest code point that needs this sequence length; a lower result is an overlong
        // form.
        std::uint32_t code = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all be present: E2 82 at the end leaves 2 bytes
        // with extra 2, and fails before the loop could read past the text.
        if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Catches what the bit masks let through: C0 80 decodes to 0, below 0x80, and a lead of F5
        // to F7 gives a value above 0x10FFFF.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

ModLexer::ModLexer(std::string_view input) : m_input(input) {
    // A leading UTF-8 byte order mark is skipped, or it would become part of the first word.
    if (m_input.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

// Returns false so that a caller can report and leave in one statement.
bool ModLexer::Fail(std::string& error, const std::string& message) const {
    error = "line " + std::to_string(m_line) + ": " + message;
    return false;
}

// Returns false only on an error; the end of the input is a successful kEnd token, and since the
// position stays there, further calls give kEnd again.
bool ModLexer::Next(Token& token, std::string& error) {
    // The string readers append to the text, so a token reused by the caller must start empty.
    token.text.clear();
    token.quoted = false;
    for (;;) {
        while (m_pos < m_input.size() && IsBlank(m_input[m_pos])) ++m_pos;
        if (m_pos + 1 < m_input.size() && m_input[m_pos] == '/' && m_input[m_pos + 1] == '/') {
            while (m_pos < m_input.size() && m_input[m_pos] != '\n') ++m_pos;
            continue;
        }
        break;
    }
    // Taken before anything is consumed: a newline token carries the number of the line it ends,
    // and a raw string that of its first line.
    token.line = m_line;
    if (m_pos >= m_input.size()) {
        token.kind = TokenKind::kEnd;
        return true;
    }
    const char c = m_input[m_pos];
    const auto single = [&](TokenKind kind) {
        ++m_pos;
        token.kind = kind;
        return true;
    };
    switch (c) {
        case '\n':
            ++m_line;
            return single(TokenKind::kNewline);
        case '(':
            return single(TokenKind::kLeftParen);
        case ')':
            return single(TokenKind::kRightParen);
        case '[':
            return single(TokenKind::kLeftBracket);
        case ']':
            return single(TokenKind::kRightBracket);
        case ',':
            return single(TokenKind::kComma);
        case '"':
            return ReadInterpreted(token, error);
        case '`':
            return ReadRaw(token, error);
        default:
            break;
    }
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return Fail(error, "unexpected control character");
    ReadBare(token);
    return true;
}

// Next has already handled each character that ends a word, so at least one is consumed here and
// the lexer always advances.
void ModLexer::ReadBare(Token& token) {
    const std::size_t start = m_pos;
    while (m_pos < m_input.size() && !EndsBareWord(m_input, m_pos)) ++m_pos;
    token.text.assign(m_input.substr(start, m_pos - start));
    // The arrow counts only as a whole bare word: "a=>b" is a single kWord, and a quoted arrow
    // also stays a kWord.
    token.kind = token.text == "=>" ? TokenKind::kArrow : TokenKind::kWord;
}

bool ModLexer::ReadRaw(Token& token, std::string& error) {
    const std::size_t end = m_input.find('`', m_pos + 1);
    if (end == std::string_view::npos) return Fail(error, "unterminated raw string");
    for (std::size_t i = m_pos + 1; i < end; ++i) {
        const char c = m_input[i];
        // Newlines are allowed inside a raw string and must be counted, or later tokens and errors
        // would carry too low a line.
        if (c == '\n') ++m_line;
        if (c != '\r') token.text.push_back(c);  // Go drops carriage returns from raw strings
    }
    m_pos = end + 1;
    token.kind = TokenKind::kWord;
    token.quoted = true;
    return true;
}

bool ModLexer::ReadInterpreted(Token& token, std::string& error) {
    ++m_pos;
    for (;;) {
        if (m_pos >= m_input.size()) return Fail(error, "unterminated string");
        const char c = m_input[m_pos++];
        if (c == '"') break;
        // Unlike a raw string, this form must close on its own line, so the line counter needs no
        // update here.
        if (c == '\n') return Fail(error, "newline in string");
        if (c != '\\') {
            token.text.push_back(c);
            continue;
        }
        if (m_pos >= m_input.size()) return Fail(error, "unterminated string");
        const char e = m_input[m_pos++];
        switch (e) {
            case 'a':
                token.text.push_back('\a');
                continue;
            case 'b':
                token.text.push_back('\b');
                continue;
            case 'f':
                token.text.push_back('\f');
                continue;
            case 'n':
                token.text.push_back('\n');
                continue;
            case 'r':
                token.text.push_back('\r');
                continue;
            case 't':
                token.text.push_back('\t');
                continue;
            case 'v':
                token.text.push_back('\v');
                continue;
            case '\\':
                token.text.push_back('\\');
                continue;
            case '"':
                token.text.push_back('"');
                continue;
            default:
                break;
        }
        // Exactly three octal digits are needed: \101 runs 1, 8, 65 and gives 'A', while \400
        // reaches 256 and is refused.
        if (e >= '0' && e <= '7') {
            std::uint32_t value = e - '0';
            for (int k = 0; k < 2; ++k) {
                if (m_pos >= m_input.size() || m_input[m_pos] < '0' || m_input[m_pos] > '7')
                    return Fail(error, "invalid octal escape in string");
                value = value * 8 + (m_input[m_pos++] - '0');
            }
            if (value > 0xFF) return Fail(error, "octal escape value above 255 in string");
            token.text.push_back(static_cast<char>(value));
            continue;
        }
        // Zero digits marks an escape that is not known, which includes \' in this kind of string.
        const int digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
        if (!digits) return Fail(error, std::string("unknown escape sequence \\") + e + " in string");
        std::uint32_t value = 0;
        // Each digit is required, so \x4 followed by the closing quote fails. Eight digits fill 32
        // bits exactly, so value cannot overflow before the range check.
        for (int k = 0; k < digits; ++k) {
            const int h = m_pos < m_input.size() ? HexValue(m_input[m_pos]) : -1;
            if (h < 0) return Fail(error, "invalid hexadecimal escape in string");
            value = value * 16 + static_cast<std::uint32_t>(h);
            ++m_pos;
        }
        if (e == 'x') {
            token.text.push_back(static_cast<char>(value));
        } else {
            if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                return Fail(error, "escape sequence is an invalid Unicode code point");
            AppendUtf8(token.text, value);
        }
    }
    token.kind = TokenKind::kWord;
    token.quoted = true;
    return true;
}

}  // namespace modscan
