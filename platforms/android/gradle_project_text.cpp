// The texts of a Gradle project written from templates.
#include "platforms/android/gradle_project_text.h"

#include <algorithm>
#include <cctype>

namespace {

// Produces the texts a Gradle build reads: templates with their placeholder lines filled in, proxy
// settings as properties and JVM arguments, merged property files, escaped Groovy strings and Java
// version names. The functions keep no state between calls and work on bytes, with any byte below
// '!' taken as blank. AppendProxyProperties builds on ParseProxySetting and returns its
// credentials as key and value pairs, the form that MergeGradleProperties takes.
constexpr std::string_view kPlaceholderMark = "@quarr_line:";

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and
// count as blanks. A '\r' is a blank too, so lines ending in CR LF are trimmed correctly.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < '!'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of a placeholder: its replacement, followed by the additions of this template and label.
std::string PlaceholderValue(std::string_view label, const std::string& templateName,
                             const std::vector<std::pair<std::string, std::string>>& values,
                             const std::vector<GradleScriptAddition>& additions) {
    std::string value;
    for (const auto& [key, text] : values)
        if (key == label) {
            // The first pair with the key wins; later pairs with the same key are ignored.
            value = text;
            break;
        }
    if (label.empty()) return value;
    bool first = true;
    for (const GradleScriptAddition& addition : additions) {
        if (addition.label != label || !EqualsNoCase(addition.file, templateName)) continue;
        // Parts the replacement from the first addition; each addition ends with its own line
        // feed, so one separator is enough. "a" with the additions "b" and "c" gives "a\nb\nc\n".
        if (first && !value.empty()) value += '\n';
        first = false;
        value += addition.content;
        value += '\n';
    }
    return value;
}

// The value's lines, each indented and ended by a line feed.
void AppendIndentedLines(std::string& out, std::string_view value, std::size_t indent) {
    // "a\nb" and "a\nb\n" give the same two lines, since a final line feed starts no further line.
    // An empty value adds nothing, so its placeholder line vanishes.
    while (!value.empty()) {
        const std::size_t end = value.find('\n');
        const std::string_view line = value.substr(0, end);
        out.append(indent, ' ');
        out.append(line);
        out += '\n';
        if (end == std::string_view::npos) break;
        value.remove_prefix(end + 1);
    }
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

}  // namespace

std::string ProcessGradleTemplateText(std::string_view text, const std::string& templateName,
                                      const std::vector<std::pair<std::string, std::string>>& values,
                                      const std::vector<GradleScriptAddition>& additions) {
    std::string out;
    out.reserve(text.size());
    int lineEndsSinceContent = 0;  // line ends between the last non-blank byte and the current line
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const bool hasEnd = end != std::string_view::npos;
        const std::string_view line = text.substr(0, hasEnd ? end : text.size());
        text.remove_prefix(hasEnd ? end + 1 : text.size());
        const std::string_view content = TrimBlanks(line);
        if (content.empty()) {
            // Runs of blank lines shrink: after content the count is 1, so one blank line passes
            // and the rest are dropped, and "a\n\n\n\nb" becomes "a\n\nb". At the start of the
            // text the count is 0 and two can pass.
            if (lineEndsSinceContent < 2 && hasEnd) out += '\n';
            if (hasEnd) ++lineEndsSinceContent;
            continue;
        }
        lineEndsSinceContent = hasEnd ? 1 : 0;
        // The mark must open the line's content and be followed by a label; a bare mark is copied
        // like any other line.
        if (content.size() > kPlaceholderMark.size() && content.substr(0, kPlaceholderMark.size()) == kPlaceholderMark) {
            // Both views lie in the same buffer, so the difference is the number of bytes before
            // the mark. A tab counts as one space.
            const std::size_t indent = static_cast<std::size_t>(content.data() - line.data());
            const std::string_view label = TrimBlanks(content.substr(kPlaceholderMark.size()));
            AppendIndentedLines(out, PlaceholderValue(label, templateName, values, additions), indent);
            continue;
        }
        out.append(line);
        if (hasEnd) out += '\n';
    }
    return out;
}

bool ParseProxySetting(std::string_view text, std::string& host, std::string& port, std::string& user,
                       std::string& password) {
    host.clear();
    port.clear();
    user.clear();
    password.clear();
    if (text.empty()) return true;
    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && colon + 1 < text.size() && text[colon + 1] == '/')
        colon = text.find(':', colon + 1);
    if (colon == std::string_view::npos) {
        host = text;
        return true;
    }
    // Earlier parts may already be stored when a later one is refused, so failure empties all four
    // and the caller never sees half a setting.
    const auto fail = [&] {
        host.clear();
        port.clear();
        user.clear();
        password.clear();
        return false;
    };
    if (colon == 0) return fail();
    host = text.substr(0, colon);
    std::size_t at = SkipBlanks(text, colon + 1);
    // A colon with nothing but blanks after it is accepted as a host without a port.
    if (at == text.size()) return true;
    // The minimum turns "no further colon" into the end of the text, which the check after the
    // port then recognises.
    const std::size_t portEnd = std::min(text.find(':', at), text.size());
    const std::string_view portText = TrimBlanks(text.substr(at, portEnd - at));
    // An empty port between two colons fails here as well: "proxy::user" is refused.
    if (!AllDigits(portText)) return fail();
    port = portText;
    if (portEnd == text.size()) return true;
    at = SkipBlanks(text, portEnd + 1);
    const std::size_t userEnd = std::min(text.find(':', at), text.size());
    user = text.substr(at, userEnd - at);
    if (userEnd == text.size()) return true;
    // The password is the rest of the text and may contain colons itself: "h:80:u:a:b" gives the
    // user "u" and the password "a:b".
    password = text.substr(SkipBlanks(text, userEnd + 1));
    return true;
}

bool AppendProxyProperties(std::string_view setting, std::string& properties, std::string& jvmArguments,
                           std::vector<std::pair<std::string, std::string>>& credentials,
                           const ProxyPropertyKeys& keys) {
    std::string host, port, user, password;
    // Returns before anything is appended, so a refused setting leaves the caller's texts as they
    // were. An empty setting is valid and adds neither host nor port.
    if (!ParseProxySetting(setting, host, port, user, password)) return false;
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{keys.host, host}, {keys.port, port}}) {
        if (value.empty()) continue;
        properties += std::string("systemProp.") + key + "=" + value + "\n";
        jvmArguments += std::string(" -D") + key + "=" + value;
    }
    // Both pairs are added even when empty, because an empty value makes MergeGradleProperties
    // drop an old line with that key. They are kept out of properties and jvmArguments, and a
    // password without a user is blanked.
    credentials.emplace_back(std::string("systemProp.") + keys.user, user);
    credentials.emplace_back(std::string("systemProp.") + keys.password, user.empty() ? std::string() : password);
    return true;
}

std::string MergeGradleProperties(std::string_view text,
                                  const std::vector<std::pair<std::string, std::string>>& values) {
    // Marks the values whose key has been met, so that a repeated key is written once and not
    // appended again at the end.
    std::vector<bool> written(values.size(), false);
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view key = TrimBlanks(line.substr(0, line.find('=')));
        // A line without '=' matches no key and is copied, even if its text equals one. A
        // commented "#key=1" has the key "#key" and is kept too.
        std::size_t i = 0;
        while (i < values.size() && (values[i].first != key || line.find('=') == std::string_view::npos)) ++i;
        if (i == values.size()) {
            out.append(line);
            out += '\n';
            continue;
        }
        // The first line with the key is replaced where it stands, later ones are dropped, and an
        // empty value removes the key. The text "a=1\nb=2\na=3" with a=5, an empty b and c=7 gives
        // "a=5\nc=7\n".
        if (!written[i] && !values[i].second.empty()) out += values[i].first + "=" + values[i].second + "\n";
        written[i] = true;
    }
    // Values whose key had no line in the text follow at the end, in their given order.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!written[i] && !values[i].second.empty()) out += values[i].first + "=" + values[i].second + "\n";
    return out;
}

std::string EscapeGroovyText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the backslashes added by an escape are not escaped again: C:\a
    // becomes C:\\a.
    for (const char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\'': out += "\\'"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

const char* GradleJavaVersionName(double jdkVersion) {
    static const char* const names[] = {"1_1", "1_2", "1_3", "1_4", "1_5", "1_6", "1_7", "1_8", "1_9",
                                        "1_10", "11",  "12",  "13",  "14",  "15",  "16",  "17",  "18",
                                        "19",  "20",  "21",  "22",  "23",  "24",  "25",  "26",  "27"};
    // Below 2 the first decimal is the version, so 1.8 gives 8; from 2 up the whole part is, so
    // 17.0 gives 17. The small addend keeps a product just under a whole number from being cut to
    // the one below.
    const int number = jdkVersion < 2 ? static_cast<int>((jdkVersion - static_cast<int>(jdkVersion)) * 10 + 0.00001)
                                      : static_cast<int>(jdkVersion);
    // The name for version n stands at index n - 1. Versions outside the table take its nearest
    // end, so 30 gives "27"; the upper bound must grow along with the table.
    return names[std::clamp(number - 1, 0, 26)];
}
