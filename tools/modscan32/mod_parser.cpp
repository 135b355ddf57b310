// The go.mod grammar over the lexer's tokens: one directive per line or a block of them, checked the
// way the Go tool checks a main module's file, and collected for the result writer.
#include "tools/modscan32/mod_parser.h"

#include <cstddef>

#include "tools/modscan32/mod_lexer.h"

namespace modscan {

namespace {

// Checks and collects a go.mod file one line at a time. ParseModText validates the text and hands
// it to a ModParser, whose loop reads a line's tokens, splits off the directive name and passes
// the rest to the handler for that name; a block feeds its entries one by one to the same
// handlers. A handler checks its line in full before storing from it in the caller's ModFileInfo.
// The first error stops the parse: false travels up unchanged with the message already in the
// shared error string, and the info may then be half filled.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits without a leading zero (a lone "0" is fine); moves pos past them.
bool ReadNumber(std::string_view text, std::size_t& pos) {
    // After false, pos may already have moved, so callers give up instead of retrying. "0" passes
    // with a length of 1, "01" fails with a length of 2, and a letter or the end of the text fails
    // with a length of 0. The digits are never converted, so a long number cannot overflow.
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos == start) return false;
    return !(text[start] == '0' && pos - start > 1);
}

// Dot-separated non-empty items of [0-9A-Za-z-]; numeric prerelease items take no leading zero.
bool IsDottedIdentifiers(std::string_view text, bool numericWithoutLeadingZero) {
    if (text.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        // After a trailing dot start equals the size, which find and substr both allow: for "rc."
        // the last item is then empty and the text is refused, as it is for "a..b".
        const std::size_t dot = text.find('.', start);
        const std::string_view item = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (item.empty()) return false;
        bool numeric = true;
        for (char c : item) {
            const bool alnum = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!alnum) return false;
            numeric = numeric && IsDigit(c);
        }
        // With the flag set, "rc.01" fails on its second item, which is all digits, longer than
        // one and starts with 0. "0a" passes because of its letter and "0" because of its length.
        if (numericWithoutLeadingZero && numeric && item.size() > 1 && item[0] == '0') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

constexpr std::size_t kMaxMessageSize = 240;
constexpr std::size_t kMaxLineTokens = 16;

bool HasControlCharacter(std::string_view text) {
    // The cast matters where char is signed: the bytes of a non-ASCII character would be negative
    // there and count as below 0x20.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

struct Line {
    std::vector<Token> tokens;  // without the line end
    int number = 1;
};

// Good for one parse, since Parse uses up the lexer and the two flags are not reset. It holds
// references to the caller's info and error and a view of the text, so all three must outlive it.
class ModParser {
public:
    ModParser(std::string_view text, ModFileInfo& info, std::string& error)
        : m_lexer(text), m_info(info), m_error(error) {}

    bool Parse() {
        Line line;
        bool end = false;
        // The ReadLine call that sets end also returns the last line's tokens, so a directive on a
        // final line without a line break is still parsed before the loop stops.
        while (!end) {
            if (!ReadLine(line, end)) return false;
            if (line.tokens.empty()) continue;
            if (!ParseDirective(line, end)) return false;
        }
        // This can only be known at the end of the input, as directives may come in any order. An
        // empty "module ()" block parses without setting the flag and so ends up here.
        if (!m_haveModule) return Fail(m_lexer.GetLine(), "no module directive");
        return true;
    }

private:
    // Messages quote what the file holds; a long quote is cut (at a character's start) so the message
    // stays short.
    bool Fail(int line, std::string message) {
        if (message.size() > kMaxMessageSize) {
            // The size is above the limit here, so message[cut] exists. Bytes of the form 10xxxxxx
            // continue a character: if byte 240 is the third of its character, cut steps back to
            // 238 and the character is dropped whole.
            std::size_t cut = kMaxMessageSize;
            while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
            message.resize(cut);
            message += "...";
        }
        m_error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    // The tokens up to the next line end; end is set at the end of the input.
    bool ReadLine(Line& line, bool& end) {
        line.tokens.clear();
        // Taken before the first token is read, so that messages name the line where the directive
        // starts.
        line.number = m_lexer.GetLine();
        Token token;
        for (;;) {
            // The lexer writes its message straight into m_error, so it is passed on without going
            // through Fail.
            if (!m_lexer.Next(token, m_error)) return false;
            if (token.kind == TokenKind::kNewline) return true;
            if (token.kind == TokenKind::kEnd) {
                end = true;
                return true;
            }
            // No directive has more; the limit keeps a hostile line from filling memory with tokens.
            if (line.tokens.size() == kMaxLineTokens) return Fail(line.number, "too many words on one line");
            // The limit is tested before the push, so a line may hold 16 tokens and the 17th is
            // refused.
            line.tokens.push_back(std::move(token));
        }
    }

    bool ParseDirective(Line& line, bool& end) {
        const Token& verb = line.tokens[0];
        if (verb.kind != TokenKind::kWord || verb.quoted)
            return Fail(line.number, "a directive must start with its name");
        // This has to be a copy: erasing the first token below shifts the others down, and verb
        // would then refer to the first argument.
        const std::string name = verb.text;
        const std::size_t count = line.tokens.size();
        const bool opensBlock = count >= 2 && line.tokens[1].kind == TokenKind::kLeftParen;
        if (!opensBlock) {
            line.tokens.erase(line.tokens.begin());
            return ApplyDirective(name, line);
        }
        if (!IsBlockDirective(name)) return Fail(line.number, "\"" + name + "\" takes no block");
        if (count == 3 && line.tokens[2].kind == TokenKind::kRightParen) return true;  // "require ()"
        if (count != 2) return Fail(line.number, "a block's \"(\" must end its line");
        Line entry;
        for (;;) {
            // Tested before reading on. A ")" on the last line of the input has already returned
            // below; if the input ended with an entry or a blank line instead, this ends the loop,
            // and the message names the line that opened the block.
            if (end) return Fail(line.number, "the \"" + name + "\" block has no closing \")\"");
            if (!ReadLine(entry, end)) return false;
            if (entry.tokens.empty()) continue;
            if (entry.tokens[0].kind == TokenKind::kRightParen) {
                if (entry.tokens.size() != 1)
                    return Fail(entry.number, "a block's \")\" must stand alone on its line");
                return true;
            }
            if (!ApplyDirective(name, entry)) return false;
        }
    }

    // ApplyDirective also knows go and toolchain, but they are not listed here, so "go (" is
    // refused.
    static bool IsBlockDirective(const std::string& name) {
        return name == "module" || name == "require" || name == "exclude" || name == "replace" ||
               name == "retract" || name == "godebug" || name == "tool" || name == "ignore";
    }

    // One directive's arguments (the line without the directive name inside a block or on its own).
    bool ApplyDirective(const std::string& name, const Line& line) {
        // ParseModText has checked the raw text, but the lexer decodes escapes in quoted words,
        // and these can still yield a line break or a broken sequence. A line break in a path
        // would split a line of the written result.
        for (const Token& token : line.tokens)
            if (token.kind == TokenKind::kWord &&
                (HasControlCharacter(token.text) || !IsValidUtf8(token.text)))
                return Fail(line.number, "a control character or invalid UTF-8 in \"" + name + "\"");
        if (name == "module") return ApplyModule(line);
        if (name == "go") return ApplyGo(line);
        if (name == "require" || name == "exclude") return ApplyRequirement(name, line);
        if (name == "replace") return ApplyReplace(line);
        if (name == "retract") return ApplyRetract(line);
        // The arguments of these four get no check beyond the one above, and nothing of them is
        // stored.
        if (name == "toolchain" || name == "godebug" || name == "tool" || name == "ignore") return true;
        return Fail(line.number, "unknown directive: " + name);
    }

    bool IsWords(const Line& line, std::size_t count) const {
        if (line.tokens.size() != count) return false;
        for (const Token& token : line.tokens)
            if (token.kind != TokenKind::kWord) return false;
        return true;
    }

    bool CheckModulePath(const Line& line, const std::string& path) {
        if (path.empty()) return Fail(line.number, "empty module path");
        // WriteModResult puts ',' before a version and '|' between the two halves of a replacement
        // without escaping, so a path holding either would be read back wrongly.
        if (path.find_first_of(",|") != std::string::npos || path.find(' ') != std::string::npos)
            return Fail(line.number, "invalid module path \"" + path + "\"");
        return true;
    }

    bool CheckVersion(const Line& line, const std::string& version) {
        if (IsSemanticVersion(version)) return true;
        return Fail(line.number, "invalid version \"" + version + "\"");
    }

    bool ApplyModule(const Line& line) {
        if (!IsWords(line, 1)) return Fail(line.number, "usage: module module/path");
        // Entries of a module block come through here too, so a second path inside one block is
        // refused as well.
        if (m_haveModule) return Fail(line.number, "repeated module directive");
        if (!CheckModulePath(line, line.tokens[0].text)) return false;
        m_haveModule = true;
        m_info.modulePath = line.tokens[0].text;
        return true;
    }

    bool ApplyGo(const Line& line) {
        if (!IsWords(line, 1)) return Fail(line.number, "usage: go 1.23");
        if (m_haveGo) return Fail(line.number, "repeated go directive");
        if (!IsGoDirectiveVersion(line.tokens[0].text))
            return Fail(line.number, "invalid go version \"" + line.tokens[0].text + "\"");
        m_haveGo = true;
        m_info.goVersion = line.tokens[0].text;
        return true;
    }

    bool ApplyRequirement(const std::string& name, const Line& line) {
        if (!IsWords(line, 2)) return Fail(line.number, "usage: " + name + " module/path v1.2.3");
        if (!CheckModulePath(line, line.tokens[0].text) || !CheckVersion(line, line.tokens[1].text))
            return false;
        // An exclude passes the same checks as a require and is then dropped.
        if (name == "require") m_info.requirements.push_back({line.tokens[0].text, line.tokens[1].text});
        return true;
    }

    bool ApplyReplace(const Line& line) {
        const auto& t = line.tokens;
        // 0 can mean "no arrow" because only indexes 1 and 2 are looked at. In "a v1.0.0 => ./b"
        // the arrow is at 2 and rest is 4 - 2 - 1 = 1; in "a => b v1.0.0" it is at 1 and rest is 4
        // - 1 - 1 = 2.
        const std::size_t arrow = t.size() >= 2 && t[1].kind == TokenKind::kArrow   ? 1
                                  : t.size() >= 3 && t[2].kind == TokenKind::kArrow ? 2
                                                                                    : 0;
        // The test for an arrow also covers a bare "replace": t is empty then, and the unsigned
        // subtraction would wrap round.
        const std::size_t rest = arrow ? t.size() - arrow - 1 : 0;
        bool shape = arrow && (rest == 1 || rest == 2);
        // Everything but the arrow must be a word, so a second arrow or a bracket fails. The
        // indexing below relies on this shape.
        for (std::size_t i = 0; shape && i < t.size(); ++i)
            shape = i == arrow || t[i].kind == TokenKind::kWord;
        if (!shape)
            return Fail(line.number,
                        "usage: replace module/path [v1.2.3] => other/module v1.4 or => ./folder");
        ModReplacement replacement{t[0].text, arrow == 2 ? t[1].text : std::string(), t[arrow + 1].text,
                                   rest == 2 ? t[arrow + 2].text : std::string()};
        if (!CheckModulePath(line, replacement.oldPath)) return false;
        if (!replacement.oldVersion.empty() && !CheckVersion(line, replacement.oldVersion)) return false;
        // The kind of target has to be settled before its path is checked, because a folder may
        // contain spaces, which CheckModulePath refuses.
        if (IsFolderPath(replacement.newPath)) {
            if (rest == 2) return Fail(line.number, "a replacement folder takes no version");
            // The result's lines split a replacement at its first comma.
            if (replacement.newPath.find(',') != std::string::npos)
                return Fail(line.number, "a replacement folder with a comma in its path is not supported");
        } else {
            if (rest != 2) return Fail(line.number, "a replacement module needs a version");
            if (!CheckModulePath(line, replacement.newPath) || !CheckVersion(line, replacement.newVersion))
                return false;
        }
        m_info.replacements.push_back(std::move(replacement));
        return true;
    }

    bool ApplyRetract(const Line& line) {
        const auto& t = line.tokens;
        // Retracted versions are only checked for their form; neither this case nor the interval
        // stores anything in m_info.
        if (IsWords(line, 1)) return CheckVersion(line, t[0].text);
        const bool interval = t.size() == 5 && t[0].kind == TokenKind::kLeftBracket &&
                              t[1].kind == TokenKind::kWord && t[2].kind == TokenKind::kComma &&
                              t[3].kind == TokenKind::kWord && t[4].kind == TokenKind::kRightBracket;
        if (!interval) return Fail(line.number, "usage: retract v1.2.3 or retract [v1.0.0, v1.1.0]");
        return CheckVersion(line, t[1].text) && CheckVersion(line, t[3].text);
    }

    ModLexer m_lexer;
    ModFileInfo& m_info;
    std::string& m_error;
    bool m_haveModule = false;
    bool m_haveGo = false;
};

}  // namespace

bool IsSemanticVersion(std::string_view text) {
    if (text.empty() || text[0] != 'v') return false;
    std::size_t pos = 1;
    for (int part = 0; part < 3; ++part) {
        // The index is moved past the dot within the test itself, and the size is compared first
        // so that "v1.2" fails without reading beyond its end.
        if (part && (pos >= text.size() || text[pos++] != '.')) return false;
        if (!ReadNumber(text, pos)) return false;
    }
    std::string_view rest = text.substr(pos);
    // The build part is cut off first, since it may itself contain '-': in "v1.0.0+a-b" there is
    // no prerelease. For "v1.2.3-rc.1+b5" rest is "-rc.1+b5"; "b5" is checked, then "rc.1". A
    // second '+' is refused as a character no item allows.
    const std::size_t plus = rest.find('+');
    if (plus != std::string_view::npos) {
        if (!IsDottedIdentifiers(rest.substr(plus + 1), false)) return false;
        rest = rest.substr(0, plus);
    }
    if (rest.empty()) return true;
    return rest[0] == '-' && IsDottedIdentifiers(rest.substr(1), true);
}

bool IsGoDirectiveVersion(std::string_view text) {
    std::size_t pos = 0;
    // ReadNumber accepts a lone 0, so a major version of 0 needs its own test.
    if (text.empty() || text[0] == '0' || !ReadNumber(text, pos)) return false;
    if (pos >= text.size() || text[pos++] != '.' || !ReadNumber(text, pos)) return false;
    // The third number is optional. In "1.21rc1" pos is 4 here, at the 'r', so this step is
    // skipped; the letters then run to 6 and the digits to 7, the size, and the text is accepted.
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!ReadNumber(text, pos)) return false;
    }
    if (pos == text.size()) return true;
    // A pre-release: lower-case letters, then digits ("rc1", "beta2").
    const std::size_t letters = pos;
    while (pos < text.size() && text[pos] >= 'a' && text[pos] <= 'z') ++pos;
    if (pos == letters) return false;
    const std::size_t digits = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    // Both halves are needed: "1.21rc" has no digits after its letters, and "1.21rc1x" has text
    // left over.
    return pos > digits && pos == text.size();
}

bool IsFolderPath(std::string_view text) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    if (text == "." || text == "..") return true;
    // Each test compares the size before it indexes, so short and empty texts fall through to
    // false. A name such as "..x" is no folder, because a separator must follow the dots.
    if (!text.empty() && separator(text[0])) return true;
    if (text.size() >= 2 && text[0] == '.' && separator(text[1])) return true;
    if (text.size() >= 3 && text[0] == '.' && text[1] == '.' && separator(text[2])) return true;
    const bool letter =
        !text.empty() && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
    return letter && text.size() >= 3 && text[1] == ':' && separator(text[2]);
}

bool ParseModText(std::string_view text, ModFileInfo& info, std::string& error) {
    // Both outputs are reset first, so a reused info cannot carry over requirements from an
    // earlier file.
    info = ModFileInfo();
    error.clear();
    if (!IsValidUtf8(text)) {
        error = "the file is not valid UTF-8";
        return false;
    }
    return ModParser(text, info, error).Parse();
}

}  // namespace modscan
