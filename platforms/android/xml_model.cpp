// The XML model: records, subtree comparison and de-duplication, and the text writer. The fragment
// parser is in xml_fragment_parser.cpp.
#include "platforms/android/xml_model.h"

#include <algorithm>
#include <unordered_map>

#include "base/hashed_text.h"
#include "base/mem.h"
#include "base/text_escape.h"

namespace {

// Keeps children and attributes in vectors sorted by name, which the lookups, the comparison and
// the writer all build on. New items enter through InsertByName and are found again by binary
// search. RemoveDuplicateChildren works bottom up: each node first cleans its children, then uses
// their digests to pick candidates, confirms them with IsSameAs and finally computes its own
// digest. WriteText then only reads the tree.
std::uint32_t HashName(std::u16string_view name) {
    return HashWideRange(name.data(), static_cast<std::int64_t>(name.size()));
}

// The result depends on the order of the calls, which suits attributes, since these are compared
// pairwise in order.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Equal texts must give equal numbers; the reverse is not needed, because IsSameAs decides
// afterwards.
std::uint64_t DigestText(const std::u16string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Insertion after the items of an equal name keeps the order in which equal names came.
template <typename T>
T* InsertByName(std::vector<std::unique_ptr<T>>& items, std::unique_ptr<T> item) {
    // The search needs the items sorted, so the name of a stored item must not be changed in
    // place.
    auto at = std::upper_bound(items.begin(), items.end(), item->name,
                               [](const std::u16string& name, const std::unique_ptr<T>& x) { return name < x->name; });
    // The returned pointer survives later insertions: the vector moves its unique_ptrs, not the
    // objects they own.
    return items.insert(at, std::move(item))->get();
}

template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& items, std::u16string_view name) {
    // Finds the first of several equal names, the one added earliest.
    auto at = std::lower_bound(items.begin(), items.end(), name,
                               [](const std::unique_ptr<T>& x, std::u16string_view n) { return x->name < n; });
    return at != items.end() && (*at)->name == name ? at->get() : nullptr;
}

void AppendValue(std::u16string& out, const std::u16string& value, bool quoteValues) {
    // An empty value is written as a pair of quotes even without quoteValues, so an attribute read
    // without "=" still gets a value.
    if (value.empty()) {
        out += u"\"\"";
    } else if (!quoteValues || (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')) {
        out += value;
    } else {
        // A value already in double quotes is not escaped again; one in single quotes is, and gets
        // double quotes around it.
        CMMem buffer;
        const WCHAR* escaped = EscapeCText(value.data(), value.data() + value.size(), buffer);
        out += u'"';
        out += escaped;
        out += u'"';
    }
}

}  // namespace

CMXmlAttr::CMXmlAttr(std::u16string_view name, std::u16string_view value, CPrgElement* source)
    : name(name), hash(HashName(name)), value(value), source(source) {}

bool CMXmlAttr::IsEqual(const CMXmlAttr& other) const {
    return hash == other.hash && name == other.name && value == other.value;
}

CMXmlNode::CMXmlNode(std::u16string_view name) : name(name), hash(HashName(name)) {}

CMXmlNode* CMXmlNode::FindChild(std::u16string_view childName) const { return FindByName(children, childName); }
CMXmlAttr* CMXmlNode::FindAttr(std::u16string_view attrName) const { return FindByName(attributes, attrName); }
CMXmlNode* CMXmlNode::AddChild(std::unique_ptr<CMXmlNode> child) { return InsertByName(children, std::move(child)); }
CMXmlAttr* CMXmlNode::AddAttr(std::unique_ptr<CMXmlAttr> attr) { return InsertByName(attributes, std::move(attr)); }

bool CMXmlNode::IsSameAs(const CMXmlNode& other, bool* nameMatched) {
    if (nameMatched) *nameMatched = false;
    // The hash comparison comes first as a cheap way out; the name itself still decides.
    if (hash != other.hash || name != other.name) return false;
    if (nameMatched) *nameMatched = true;
    if (attributes.size() != other.attributes.size() || children.size() != other.children.size()) return false;
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (!attributes[i]->IsEqual(*other.attributes[i])) return false;
    // The marks live in the other node's children and may be left from an earlier comparison.
    // Nested calls clear and set only those one level further down, so they do not disturb this
    // level.
    for (const auto& child : other.children) child->flags &= ~1u;
    for (const auto& child : children) {
        auto at = std::lower_bound(other.children.begin(), other.children.end(), child->name,
                                   [](const std::unique_ptr<CMXmlNode>& x, const std::u16string& n) {
                                       return x->name < n;
                                   });
        bool found = false;
        for (; at != other.children.end() && (*at)->name == child->name; ++at) {
            // Each child takes the first unmarked equal one, so one node cannot serve twice:
            // children a, a do not match a, b when a and b differ, because the second a finds the
            // first match taken. Taking the first is enough, since nodes equal to the same node
            // are equal to each other.
            if (((*at)->flags & 1u) || !child->IsSameAs(**at)) continue;
            (*at)->flags |= 1u;
            found = true;
            break;
        }
        if (!found) return false;
    }
    return true;
}

std::uint64_t CMXmlNode::ComputeDigest() {
    std::uint64_t h = Mix(DigestText(name), attributes.size());
    for (const auto& attr : attributes) h = Mix(Mix(h, DigestText(attr->name)), DigestText(attr->value));
    // Children of one name match in any order, so their digests are summed.
    std::uint64_t childSum = 0;
    // Unsigned overflow simply wraps, and the sum still does not depend on the order.
    for (const auto& child : children) childSum += Mix(0x51ED270B27F0E3A1ull, child->m_digest);
    m_digest = Mix(Mix(h, children.size()), childSum);
    return m_digest;
}

void CMXmlNode::RemoveDuplicateChildren() { RemoveDuplicates(); }

void CMXmlNode::RemoveDuplicates() {
    // The children go first because their digests are used below, and because two siblings may
    // become equal only after losing their own duplicates.
    for (const auto& child : children) child->RemoveDuplicates();
    // A child goes when an earlier sibling of its name is the same; only equal digests are compared.
    std::unordered_multimap<std::uint64_t, std::size_t> earlier;
    // Removal is only noted here, since the map holds positions in children that must stay valid
    // during the loop.
    std::vector<bool> remove(children.size(), false);
    for (std::size_t i = 0; i < children.size(); ++i) {
        CMXmlNode& child = *children[i];
        auto range = earlier.equal_range(child.m_digest);
        for (auto it = range.first; it != range.second; ++it) {
            if (children[it->second]->IsSameAs(child)) {
                remove[i] = true;
                break;
            }
        }
        // Only children that stay are entered, so later ones are compared with survivors.
        if (!remove[i]) earlier.emplace(child.m_digest, i);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!remove[i]) children[kept++] = std::move(children[i]);
    children.resize(kept);
    // Computed after the removal, so the parent sees the digest of the reduced subtree.
    ComputeDigest();
}

void CMXmlNode::WriteText(std::u16string& out, bool quoteValues, int depth) const {
    // At depth 1 the tag stands 4 blanks in and its second attribute 12.
    const std::u16string indent(static_cast<std::size_t>(depth) * 4, u' ');
    const std::u16string_view shown = !name.empty() && name[0] == u'@' ? std::u16string_view(name).substr(1)
                                                                       : std::u16string_view(name);
    out += u"\r\n";
    out += indent;
    out += u'<';
    out += shown;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (i == 0) {
            out += u' ';
        } else {
            out += u"\r\n";
            out += indent;
            out.append(8, u' ');
        }
        out += attributes[i]->name;
        out += u" = ";
        AppendValue(out, attributes[i]->value, quoteValues);
    }
    if (children.empty()) {
        out += u" />";
        return;
    }
    out += u'>';
    for (const auto& child : children) child->WriteText(out, quoteValues, depth + 1);
    out += u"\r\n";
    out += indent;
    out += u"</";
    out += shown;
    out += u'>';
}
