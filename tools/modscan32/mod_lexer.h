// The tokens of a go.mod file: words (bare, "interpreted" or `raw`), the punctuation ( ) [ ] , and =>,
// and line ends; "//" comments are skipped. Input is untrusted: every malformed byte is an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace modscan {

enum class TokenKind {
    kWord,
    kLeftParen,
    kRightParen,
    kLeftBracket,
    kRightBracket,
    kComma,
    kArrow,
    kNewline,
    kEnd
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;  // a word's value, quotes removed and escapes decoded
    bool quoted = false;
    int line = 1;
};

class ModLexer {
public:
    explicit ModLexer(std::string_view input);

    // The next token; false with a message when the input holds something no token can be.
    bool Next(Token& token, std::string& error);
    int GetLine() const { return m_line; }

private:
    bool ReadInterpreted(Token& token, std::string& error);
    bool ReadRaw(Token& token, std::string& error);
    void ReadBare(Token& token);
    bool Fail(std::string& error, const std::string& message) const;

    std::string_view m_input;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace modscan
