// Reading the stand-in nmake's makefile subset.
#include "platforms/windows/toolchain/nmake_makefile.h"

#include <cctype>

// Turns makefile text into macros, rules with their commands, and inference rules, and refuses
// syntax outside its subset with a numbered fatal error. Macros come from the environment, then a
// few tool names, then the makefile's own lines, a later value replacing an earlier one. Macro
// values are stored unexpanded; dependency lines and rule folders are expanded while reading,
// whereas commands and inline lines are kept as written until they run. Makefile text is checked
// for known macro forms before it is expanded, and the expander relies on that check.
extern char** environ;

namespace {

bool IsNameChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}

// The names of a dependency line: blank-separated, double quotes group and are dropped.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    // The flag any marks that a name has begun, so an empty pair of quotes yields an empty name
    // while repeated blanks yield none; "my file.c" in quotes stays one name.
    bool quoted = false, any = false;
    for (char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (IsBlank(ch) && !quoted) {
            if (any) names.push_back(name);
            name.clear();
            any = false;
        } else {
            name += ch;
            any = true;
        }
    }
    if (any) names.push_back(name);
    return names;
}

// The cursor m_index is shared: a method that takes several lines leaves it on the last one taken,
// and Read steps on from there. The makefile is filled in place, so after a refusal it holds what
// was read up to that point.
class Reader {
public:
    Reader(const std::string& text, const std::string& fileName, NmakeMakefile& makefile)
        : m_fileName(fileName), m_makefile(makefile) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_lines.push_back(line);
            start = end + 1;
        }
    }

    bool Read(std::string& error) {
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            if (!ReadLine()) {
                error = m_error;
                return false;
            }
        }
        return true;
    }

private:
    // Returns false so that callers can return it directly. Lines are reported from 1, so index 4
    // of "makefile" appears as "makefile(5)".
    bool Refuse(const std::string& what, const char* code = "U1035") {
        m_error = m_fileName + "(" + std::to_string(m_index + 1) + ") : fatal error " + code + ": " + what;
        return false;
    }

    bool ReadLine() {
        const std::string& line = m_lines[m_index];
        // Blank and comment lines leave m_commands alone, so a block's commands may go on after
        // them; an indented line of blanks is no command.
        if (Trim(line).empty() || line[0] == '#') return true;
        if (IsBlank(line[0])) return ReadCommand();
        // A line that starts in the first column ends the block above, so an indented line after a
        // macro is refused as a command outside a rule.
        m_commands = nullptr;
        if (line[0] == '!') return Refuse("syntax error : directives are not supported by this nmake");
        if (line[0] == '.' || line[0] == '{') return ReadInferenceRule();
        std::size_t i = 0;
        while (i < line.size() && IsNameChar(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && IsBlank(line[j])) ++j;
        if (i > 0 && j < line.size() && line[j] == '=') return ReadMacro(line.substr(0, i), j + 1);
        return ReadDescriptionBlock();
    }

    // The value after "=": "^" takes the next character literally (a line end too, which continues
    // the value on the next line), "#" starts a comment, a "\" ending the line joins the next one.
    bool ReadMacro(const std::string& name, std::size_t position) {
        std::string value;
        for (;;) {
            const std::string& line = m_lines[m_index];
            bool continued = false;
            std::size_t i = position;
            // From "A = x^#y # note" the loop collects " x#y ": the escaped '#' is kept and the
            // second one ends the value. Trim then leaves "x#y".
            for (; i < line.size(); ++i) {
                const char ch = line[i];
                if (ch == '^') {
                    if (i + 1 == line.size()) {
                        value += "\r\n";
                        continued = true;
                        break;
                    }
                    value += line[++i];
                } else if (ch == '#') {
                    break;
                } else if (ch == '\\' && i + 1 == line.size()) {
                    value += ' ';
                    continued = true;
                    break;
                } else {
                    value += ch;
                }
            }
            if (!continued) break;
            if (++m_index == m_lines.size()) return Refuse("syntax error : the makefile ends inside a macro");
            // A continued line has no name and '=' to skip, so it is read from its first
            // character.
            position = 0;
        }
        value = Trim(value);
        if (!HasOnlyKnownMacroForms(value)) return Refuse("syntax error : a macro form this nmake does not know");
        // A redefinition also reaches commands that stand above it, because those expand after the
        // whole makefile is read; dependency lines above keep the value they were expanded with.
        m_makefile.macros[name] = value;
        return true;
    }

    // "targets : dependents", the names expanded now; a "\" at the line's end continues it.
    bool ReadDescriptionBlock() {
        std::string text = m_lines[m_index];
        while (!text.empty() && text.back() == '\\') {
            text.pop_back();
            if (++m_index == m_lines.size()) return Refuse("syntax error : the makefile ends inside a rule");
            text += ' ' + m_lines[m_index];
        }
        const std::size_t colon = FindSeparator(text);
        if (colon == std::string::npos) return Refuse("syntax error : expected ':' or '=' separator", "U1034");
        if (colon + 1 < text.size() && text[colon + 1] == ':')
            return Refuse("syntax error : '::' description blocks are not supported by this nmake");
        std::string targets, dependents;
        const NmakeExpansion context{&m_makefile.macros, {}, {}};
        const std::string rest = text.substr(colon + 1);
        if (rest.find(';') != std::string::npos || rest.find('#') != std::string::npos)
            return Refuse("syntax error : commands and comments on a dependency line are not supported by this nmake");
        // "$<", "$@" and "$(<B)" are refused because no target is being made yet: with the empty
        // context they would silently expand to nothing.
        if (!HasOnlyKnownMacroForms(text) || text.find("$<") != std::string::npos || text.find("$@") != std::string::npos ||
            text.find("$(<") != std::string::npos)
            return Refuse("syntax error : a macro form this nmake does not know on a dependency line");
        if (!ExpandMacros(text.substr(0, colon), context, targets) || !ExpandMacros(rest, context, dependents))
            return Refuse("a macro that names itself", "U1045");
        NmakeRule rule;
        // Splitting after expansion lets one macro stand for several names: with OBJS set to
        // "a.obj b.obj", "$(OBJS)" gives two.
        rule.targets = SplitNames(targets);
        rule.dependents = SplitNames(dependents);
        if (rule.targets.empty()) return Refuse("syntax error : no target name", "U1034");
        if (m_makefile.firstTarget.empty()) m_makefile.firstTarget = rule.targets.front();
        m_makefile.rules.push_back(std::move(rule));
        // This pointer into the vector holds until the next push_back on rules, which happens just
        // above and is followed by a new assignment.
        m_commands = &m_makefile.rules.back().commands;
        return true;
    }

    // The first ':' that is no drive letter's.
    static std::size_t FindSeparator(const std::string& text) {
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') quoted = !quoted;
            if (text[i] != ':' || quoted) continue;
            // In "C:\x.obj : x.c" the ':' at 1 follows a lone letter and precedes a backslash, so
            // it is skipped and 9 is returned; in "a:b" the next character is 'b', so 1 is
            // returned.
            const bool drive = i >= 1 && std::isalpha(static_cast<unsigned char>(text[i - 1])) &&
                               (i == 1 || IsBlank(text[i - 2]) || text[i - 2] == '"') && i + 1 < text.size() &&
                               (text[i + 1] == '\\' || text[i + 1] == '/');
            if (!drive) return i;
        }
        return std::string::npos;
    }

    // ".from.to:" or "{from}.from{to}.to:" (or "::"), nothing after it.
    bool ReadInferenceRule() {
        const std::string line = Trim(m_lines[m_index]);
        NmakeInferenceRule rule;
        std::size_t i = 0;
        // Both lambdas move i past what they take. A folder is optional, so a missing '{' succeeds
        // and leaves its string empty; a missing '}' fails.
        auto folder = [&](std::string& out) {
            if (i >= line.size() || line[i] != '{') return true;
            const std::size_t close = line.find('}', i);
            if (close == std::string::npos) return false;
            out = line.substr(i + 1, close - i - 1);
            i = close + 1;
            return true;
        };
        auto extension = [&](std::string& out) {
            if (i >= line.size() || line[i] != '.') return false;
            std::size_t end = i + 1;
            while (end < line.size() && IsNameChar(line[end])) ++end;
            out = line.substr(i, end - i);
            i = end;
            return out.size() > 1;
        };
        const NmakeExpansion context{&m_makefile.macros, {}, {}};
        // For "{src}.c{obj}.obj::" i moves to 5, 7, 12 and 16, where the first ':' stands; the one
        // at 17 makes it a batch rule. The calls depend on this order, which || keeps.
        if (!folder(rule.fromFolder) || !extension(rule.fromExtension) || !folder(rule.toFolder) ||
            !extension(rule.toExtension) || i >= line.size() || line[i] != ':')
            return Refuse("syntax error : this nmake knows no such rule or directive");
        rule.batch = i + 1 < line.size() && line[i + 1] == ':';
        if (!Trim(line.substr(i + (rule.batch ? 2 : 1))).empty())
            return Refuse("syntax error : dependents of an inference rule are not supported by this nmake");
        if (!HasOnlyKnownMacroForms(rule.fromFolder + rule.toFolder) ||
            !ExpandMacros(rule.fromFolder, context, rule.fromFolder) || !ExpandMacros(rule.toFolder, context, rule.toFolder))
            return Refuse("syntax error : a macro form this nmake does not know");
        m_makefile.inferenceRules.push_back(std::move(rule));
        m_commands = &m_makefile.inferenceRules.back().commands;
        return true;
    }

    // An indented line of the block above, with its inline file when it holds "<<".
    bool ReadCommand() {
        if (!m_commands) return Refuse("syntax error : a command outside a rule", "U1033");
        NmakeCommand command;
        command.text = Trim(m_lines[m_index]);
        if (command.text[0] == '@' || command.text[0] == '-' || command.text[0] == '!')
            return Refuse("syntax error : command modifiers are not supported by this nmake");
        if (!HasOnlyKnownMacroForms(command.text)) return Refuse("syntax error : a macro form this nmake does not know");
        const std::size_t marker = command.text.find("<<");
        if (marker != std::string::npos) {
            if (command.text.find("<<", marker + 2) != std::string::npos)
                return Refuse("syntax error : more than one inline file in a command is not supported by this nmake");
            command.hasInlineFile = true;
            // Lines of the inline file are taken as they stand, blank ones and those starting with
            // '#' included, until one begins with "<<"; ReadLine does not see them.
            for (++m_index;; ++m_index) {
                if (m_index == m_lines.size()) return Refuse("syntax error : the makefile ends inside an inline file");
                const std::string& line = m_lines[m_index];
                if (line.compare(0, 2, "<<") == 0) {
                    const std::string keep = Trim(line.substr(2));
                    if (!keep.empty() && !EqualsNoCase(keep, "NOKEEP") && !EqualsNoCase(keep, "KEEP"))
                        return Refuse("syntax error : an inline file ends with \"<<\", \"<<KEEP\" or \"<<NOKEEP\"");
                    command.keepInlineFile = EqualsNoCase(keep, "KEEP");
                    break;
                }
                if (!HasOnlyKnownMacroForms(line)) return Refuse("syntax error : a macro form this nmake does not know");
                command.inlineLines.push_back(line);
            }
        }
        m_commands->push_back(std::move(command));
        return true;
    }

    std::string m_fileName;
    NmakeMakefile& m_makefile;
    std::vector<std::string> m_lines;
    std::size_t m_index = 0;
    std::vector<NmakeCommand>* m_commands = nullptr;
    std::string m_error;
};

}  // namespace

// Accepts "$$", "$<", "$@", "$(<B)" and "$(NAME)" with a name of letters, digits and '_'. Expand
// has no test of its own for a missing ')', so text must pass here first.
bool HasOnlyKnownMacroForms(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') continue;
        if (i + 1 == text.size()) return false;
        const char next = text[i + 1];
        if (next == '$' || next == '<' || next == '@') {
            // Stepping over the second character keeps "$$(" from being read as the start of a
            // macro.
            ++i;
            continue;
        }
        if (next != '(') return false;
        const std::size_t close = text.find(')', i);
        if (close == std::string::npos) return false;
        const std::string name = text.substr(i + 2, close - i - 2);
        bool plain = !name.empty();
        for (char ch : name) plain = plain && IsNameChar(ch);
        if (!plain && name != "<B") return false;
        i = close;
    }
    return true;
}

namespace {

// Turns a macro that names itself into a failure instead of endless recursion; a chain without a
// loop that nests deeper than 64 fails the same way.
constexpr int kMaxExpansionDepth = 64;

bool Expand(const std::string& text, const NmakeExpansion& context, int depth, std::string& out) {
    if (depth > kMaxExpansionDepth) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == '$') {
            out += '$';
        } else if (next == '<') {
            out += context.dependent;
        } else if (next == '@') {
            out += context.target;
        } else if (next == '(') {
            const std::size_t close = text.find(')', i);
            const std::string name = text.substr(i + 1, close - i - 1);
            i = close;
            if (name == "<B") {
                // For the dependent "src/a.b.c" the folder is cut first, leaving "a.b.c", and then
                // the part from the last dot, leaving "a.b".
                const std::size_t slash = context.dependent.find_last_of("\\/");
                std::string base = context.dependent.substr(slash == std::string::npos ? 0 : slash + 1);
                const std::size_t dot = base.rfind('.');
                out += dot == std::string::npos ? base : base.substr(0, dot);
                continue;
            }
            const auto found = context.macros->find(name);
            // An undefined macro expands to nothing. The nested result is appended and not scanned
            // again, so a "$$" inside a value ends up as one '$'.
            if (found != context.macros->end() && !Expand(found->second, context, depth + 1, out)) return false;
        } else {
            out += '$';
            out += next;
        }
    }
    return true;
}

}  // namespace

bool ExpandMacros(const std::string& text, const NmakeExpansion& context, std::string& out) {
    // The local string leaves out untouched on failure and lets a caller pass the same string as
    // text and out, as ReadInferenceRule does.
    std::string expanded;
    if (!Expand(text, context, 0, expanded)) return false;
    out = std::move(expanded);
    return true;
}

// Makes different spellings of one file compare equal: ".\obj\a.obj" becomes "./obj/a.obj" and
// then "obj/a.obj". Case and ".." are kept.
std::string NormalizeMakeName(const std::string& name) {
    std::string out = name;
    for (char& ch : out)
        if (ch == '\\') ch = '/';
    while (out.compare(0, 2, "./") == 0) out.erase(0, 2);
    return out;
}

bool ParseMakefile(const std::string& text, const std::string& fileName, NmakeMakefile& makefile, std::string& error) {
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string item = *entry;
        const std::size_t equals = item.find('=');
        // Environment values are taken literally.
        std::string value;
        // Doubling '$' is undone by Expand: "a$b" is stored as "a$$b" and expands to "a$b" again.
        // For an entry without '=', equals + 1 wraps to 0, which is a valid start, and the next
        // line skips the entry.
        for (char ch : item.substr(equals + 1)) value += ch == '$' ? std::string("$$") : std::string(1, ch);
        if (equals != std::string::npos && equals > 0) makefile.macros[item.substr(0, equals)] = value;
    }
    // Set after the environment, so a CC found there is overridden, and before the reading, so the
    // makefile can still replace them.
    makefile.macros["CPP"] = "cl";
    makefile.macros["CC"] = "cl";
    makefile.macros["CXX"] = "cl";
    makefile.macros["RC"] = "rc";
    return Reader(text, fileName, makefile).Read(error);
}
