// The XML fragment parser of the model: fragments of elements without text content, whose root names a
// node path, read into the tree. Elements nest no deeper than the model's nesting limit, so a fragment
// cannot exhaust the stack.
#include <memory>

#include "model/nesting_limit.h"
#include "platforms/android/xml_model.h"

namespace {

// Parses text holding any number of XML fragments in one forward pass over a private copy, with
// m_pos as the shared read position. Comments are blanked first; then, for each fragment, Parse
// reads the root tag, ResolveRoot finds or creates its node, and ParseXmlElementContent descends
// through attributes and children. A null node means that the syntax is checked but nothing is
// stored. The first failure records a message and a position through Fail, and false travels up
// through every level to the caller. Nodes and attributes are stored as they are read, so a
// failure does not undo earlier ones.
constexpr char16_t kInvalidText[] = u"无效的XML文本格式";
constexpr char16_t kMissingQuote[] = u"缺失回双引号/单引号";
constexpr char16_t kNoCurrentNode[] = u"没有当前XML结点";
constexpr char16_t kPathNeedsUniqueNodes[] = u"在XML结点路径名的非尾结点名部分只能使用独有名称结点";
constexpr char16_t kAttributeExists[] = u"所指定名称XML属性在其所处XML结点中已经存在,不允许将其覆盖.";
constexpr char16_t kEndTagMissing[] = u"未找到对应的XML结点结束标签";
constexpr char16_t kPathInChildName[] =
    u"所提供XML数据中的非顶层结点名称中不能包括路径字符\"\\\"或者为当前结点特定名称\".\"";

// Counts every control character as a blank as well, including tab, CR and LF.
bool IsBlank(char16_t c) { return c <= u' '; }

struct XmlTag {
    bool end = false;
    std::u16string name;
};

class FragmentParser {
public:
    FragmentParser(std::u16string_view text, CPrgElement* source, XmlAttrMergeRule rule)
        : m_text(text), m_source(source), m_rule(rule) {
        // This has to run before parsing, since the views taken later point into m_text and rely
        // on it staying unchanged.
        BlankComments();
    }

    bool Parse(CMXmlNode& root, CMXmlNode* current, int mode, CMXmlNode** firstNode) {
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return true;
            // Kept because ReadXmlTag moves on, while errors about the root should point at its
            // "<".
            const std::size_t tagAt = m_pos;
            if (m_text[m_pos] != u'<') return Fail(kInvalidText, m_pos);
            XmlTag tag;
            // An end tag has nothing to close at this level. The check also guarantees ResolveRoot
            // a name with at least one character.
            if (!ReadXmlTag(tag) || tag.end || tag.name.empty()) return Fail(kInvalidText, tagAt);
            CMXmlNode* target = nullptr;
            if (!ResolveRoot(root, current, mode, tag.name, tagAt, &target)) return false;
            if (target && firstNode && !*firstNode) *firstNode = target;
            // The end tag repeats only the last part of the path: a root "\@manifest\@application"
            // is closed by "@application". Without a backslash find_last_of gives npos, and adding
            // 1 wraps to 0, which keeps the whole name.
            const std::u16string_view endName =
                tag.name == u"." ? std::u16string_view(u".")
                                 : std::u16string_view(tag.name).substr(tag.name.find_last_of(u'\\') + 1);
            if (!ParseXmlElementContent(target, endName, 1)) return false;
        }
    }

    std::u16string ErrorText() const {
        std::size_t lineEnd = m_text.find_first_of(u"\r\n", m_errorPos);
        if (lineEnd == std::u16string::npos) lineEnd = m_text.size();
        std::u16string out = u"解析所指定XML文本失败:\r\n  错误信息: ";
        out += m_error;
        out += u"\r\n  出错位置: ";
        // The excerpt comes from the untouched text, so comments appear in it as written. Blanking
        // keeps the length, which makes positions in m_text valid here too.
        out += m_original.substr(m_errorPos, lineEnd - m_errorPos);
        return out;
    }

private:
    void BlankComments() {
        m_original = m_text;
        for (std::size_t at = 0; (at = m_text.find(u"<!--", at)) != std::u16string::npos;) {
            // The search starts behind the four characters of the opening mark, so its own dashes
            // cannot serve as the closing mark. An unclosed comment runs to the end of the text.
            std::size_t end = m_text.find(u"-->", at + 4);
            end = end == std::u16string::npos ? m_text.size() : end + 3;
            // Characters are overwritten instead of erased, and line breaks stay, so offsets and
            // lines still agree with m_original.
            for (std::size_t i = at; i < end; ++i)
                if (m_text[i] != u'\n' && m_text[i] != u'\r') m_text[i] = u' ';
            at = end;
        }
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(m_text[m_pos])) ++m_pos;
    }
    bool AtEmptyTagEnd() const { return m_pos + 1 < m_text.size() && m_text[m_pos] == u'/' && m_text[m_pos + 1] == u'>'; }

    bool Fail(const char16_t* message, std::size_t at) {
        m_error = message;
        // Clamped to the text length, because ErrorText passes it to substr, which throws for a
        // start beyond the end.
        m_errorPos = at < m_text.size() ? at : m_text.size();
        return false;
    }

    // "<", an optional "/" and the name, which runs to a blank, ">" or "/>"; blanks after it skipped.
    bool ReadXmlTag(XmlTag& tag) {
        SkipBlanks();
        if (AtEnd() || m_text[m_pos] != u'<') return false;
        ++m_pos;
        SkipBlanks();
        if (!AtEnd() && m_text[m_pos] == u'/') {
            tag.end = true;
            ++m_pos;
            SkipBlanks();
        }
        const std::size_t start = m_pos;
        while (!AtEnd() && !IsBlank(m_text[m_pos]) && m_text[m_pos] != u'>' && !AtEmptyTagEnd()) ++m_pos;
        tag.name.assign(m_text, start, m_pos - start);
        SkipBlanks();
        // The name is filled in even when the text ends right after it and false is returned;
        // ParseXmlElementContent relies on that and looks at the name itself.
        return !tag.name.empty() && !AtEnd();
    }

    // The node a fragment's root goes into (null when it is parsed without storing).
    bool ResolveRoot(CMXmlNode& root, CMXmlNode* current, int mode, const std::u16string& name, std::size_t at,
                     CMXmlNode** target) {
        const bool absolute = name[0] == u'\\';
        // Skipping is decided before the check for a current node, so skipped relative fragments
        // need none.
        if (absolute ? mode == kXmlSkipAbsolute : mode == kXmlSkipRelative) return true;
        if (!absolute) {
            if (!current) return Fail(kNoCurrentNode, at);
            if (name == u".") {
                *target = current;
                return true;
            }
            if (name.size() >= 2 && name[0] == u'.' && name[1] == u'\\') return Fail(kInvalidText, at);
        }
        // Walks the path part by part. "\@manifest\@application" starts at 1, takes "@manifest"
        // from below root, then "@application" from below that node; missing parts are created on
        // the way.
        CMXmlNode* node = absolute ? &root : current;
        std::size_t start = absolute ? 1 : 0;
        for (;;) {
            const std::size_t slash = name.find(u'\\', start);
            const std::u16string_view part(name.data() + start,
                                           (slash == std::u16string::npos ? name.size() : slash) - start);
            const bool last = slash == std::u16string::npos;
            const bool unique = !part.empty() && part[0] == u'@';
            // Inner parts must start with "@", since only such a name identifies a single node to
            // descend into. "a\b" is rejected for that reason, and an empty part, as in "\" alone,
            // counts as invalid text.
            if (part.empty() || (!last && !unique)) return Fail(part.empty() ? kInvalidText : kPathNeedsUniqueNodes, at);
            CMXmlNode* child = unique ? node->FindChild(part) : nullptr;
            // A last part without "@", such as "service", adds a new node every time, even beside
            // others of that name.
            node = child ? child : node->AddChild(std::make_unique<CMXmlNode>(part));
            if (last) break;
            start = slash + 1;
        }
        *target = node;
        return true;
    }

    // Entered with the position just behind the tag name and left just behind the element's end.
    // The root has depth 1.
    bool ParseXmlElementContent(CMXmlNode* node, std::u16string_view name, int depth) {
        bool empty = false;
        if (!ParseXmlAttributes(node, &empty)) return false;
        if (empty) return true;
        for (;;) {
            SkipBlanks();
            const std::size_t tagAt = m_pos;
            if (AtEnd()) return Fail(kEndTagMissing, tagAt);
            if (m_text[m_pos] != u'<') return Fail(kInvalidText, tagAt);
            XmlTag tag;
            // The result is not needed: an empty name is caught next, and a text that ends here
            // fails in the end tag check or in ParseXmlAttributes.
            ReadXmlTag(tag);
            if (tag.name.empty()) return Fail(kEndTagMissing, tagAt);
            if (tag.end) {
                if (AtEnd() || m_text[m_pos] != u'>' || tag.name != name) return Fail(kEndTagMissing, tagAt);
                ++m_pos;
                return true;
            }
            if (tag.name == u"." || tag.name.find(u'\\') != std::u16string::npos) return Fail(kPathInChildName, tagAt);
            if (depth >= kMaxNestingDepth) return Fail(kInvalidText, tagAt);
            CMXmlNode* child = nullptr;
            if (node) {
                // A repeated "@" child continues the existing node, so its attributes go through
                // the merge rule.
                child = tag.name[0] == u'@' ? node->FindChild(tag.name) : nullptr;
                if (!child) child = node->AddChild(std::make_unique<CMXmlNode>(tag.name));
            }
            if (!ParseXmlElementContent(child, tag.name, depth + 1)) return false;
        }
    }

    bool ParseXmlAttributes(CMXmlNode* node, bool* empty) {
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return Fail(kInvalidText, m_pos);
            if (m_text[m_pos] == u'>') {
                ++m_pos;
                return true;
            }
            if (AtEmptyTagEnd()) {
                m_pos += 2;
                *empty = true;
                return true;
            }
            const std::size_t nameAt = m_pos;
            while (!AtEnd() && !IsBlank(m_text[m_pos]) && m_text[m_pos] != u'=' && m_text[m_pos] != u'>' &&
                   !AtEmptyTagEnd())
                ++m_pos;
            // The name is empty when "=" comes first.
            if (AtEnd() || m_pos == nameAt) return Fail(kInvalidText, nameAt);
            const std::u16string_view attrName(m_text.data() + nameAt, m_pos - nameAt);
            SkipBlanks();
            std::u16string_view value;
            if (!AtEnd() && m_text[m_pos] == u'=') {
                ++m_pos;
                SkipBlanks();
                // Reached only behind "="; a name standing alone keeps the empty value.
                if (!ReadValue(&value)) return false;
            }
            if (node && !MergeAttribute(*node, attrName, value, nameAt)) return false;
        }
    }

    bool ReadValue(std::u16string_view* value) {
        const std::size_t start = m_pos;
        if (!AtEnd() && (m_text[m_pos] == u'"' || m_text[m_pos] == u'\'')) {
            const char16_t quote = m_text[m_pos++];
            for (;; ++m_pos) {
                if (AtEnd() || m_text[m_pos] == u'\n') return Fail(kMissingQuote, start);
                // A backslash takes the next character with it, so the inner quote in "a\"b" does
                // not end the value. A line feed ends the search even there.
                if (m_text[m_pos] == u'\\') {
                    if (++m_pos >= m_text.size() || m_text[m_pos] == u'\n') return Fail(kMissingQuote, start);
                } else if (m_text[m_pos] == quote) {
                    break;
                }
            }
            // Steps over the closing quote so that the value includes both quotes.
            ++m_pos;
        } else {
            while (!AtEnd() && !IsBlank(m_text[m_pos]) && m_text[m_pos] != u'>') ++m_pos;
        }
        *value = std::u16string_view(m_text.data() + start, m_pos - start);
        return true;
    }

    bool MergeAttribute(CMXmlNode& node, std::u16string_view name, std::u16string_view value, std::size_t at) {
        CMXmlAttr* existing = node.FindAttr(name);
        if (!existing) {
            node.AddAttr(std::make_unique<CMXmlAttr>(name, value, m_source));
            return true;
        }
        const CMXmlAttr incoming(name, value, m_source);
        // Without a rule an attribute may be repeated only with an equal value. The values are
        // compared as written, so the same word in single and in double quotes differs.
        switch (m_rule ? m_rule(*existing, incoming) : 1) {
        // The copy brings the new source along; the name is equal, so the sorted order holds.
        case 0:
            *existing = incoming;
            return true;
        case 1:
            return existing->value == incoming.value || Fail(kAttributeExists, at);
        default:
            return true;
        }
    }

    // m_text is the working copy with blanked comments, m_original the text as given; both have
    // the same length.
    std::u16string m_text, m_original;
    std::size_t m_pos = 0;
    CPrgElement* m_source;
    XmlAttrMergeRule m_rule;
    const char16_t* m_error = u"";
    std::size_t m_errorPos = 0;
};

}  // namespace

bool ParseXmlFragment(CMXmlNode& root, std::u16string_view text, CMXmlNode* current, int mode,
                      CPrgElement* source, XmlAttrMergeRule rule, CMXmlNode** firstNode, std::u16string* error) {
    if (text.empty()) return true;
    FragmentParser parser(text, source, rule);
    if (parser.Parse(root, current, mode, firstNode)) return true;
    if (error) *error = parser.ErrorText();
    return false;
}
