// A small XML tree for AndroidManifest.xml and the manifest fragments a program adds: elements with
// their attributes, both kept in name order. A node name starting with "@" marks a node that exists at
// most once under its parent; the "@" stays in the model and is dropped on output. Fragments are parsed
// into the tree along node paths ("\@manifest\@application", ".", "service"), and an attribute that
// meets one of its name is settled by the caller's merge rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPrgElement;

// Stands for the compiler as the source of an attribute (the attributes it adds to component entries).
inline CPrgElement* const kXmlSourceCompiler = reinterpret_cast<CPrgElement*>(~std::uintptr_t{0});

class CMXmlAttr {
public:
    CMXmlAttr(std::u16string_view name, std::u16string_view value, CPrgElement* source);

    // Same name hash, name and value.
    bool IsEqual(const CMXmlAttr& other) const;

    std::u16string name;
    std::uint32_t hash = 0;
    std::u16string value;  // as written, with its quotes; empty without "="
    CPrgElement* source = nullptr;
};

class CMXmlNode;
using CMXmlAttrArray = std::vector<std::unique_ptr<CMXmlAttr>>;
using CMXmlNodeArray = std::vector<std::unique_ptr<CMXmlNode>>;

class CMXmlNode {
public:
    explicit CMXmlNode(std::u16string_view name);

    // Deep equality: names, attributes pairwise in order, and children matched one to one among those
    // of each name. nameMatched tells whether at least the names matched.
    bool IsSameAs(const CMXmlNode& other, bool* nameMatched = nullptr);
    // Removes at every level the children that repeat an earlier identical sibling; run once on the root
    // before output. Siblings are compared only when their subtree digests agree.
    void RemoveDuplicateChildren();
    // The node as text: CR LF and 4 blanks a level before each tag, the attributes after the first on
    // lines of their own 8 blanks further in. With quoteValues every value is written in double quotes.
    void WriteText(std::u16string& out, bool quoteValues, int depth) const;

    // The first child of the name; null when there is none.
    CMXmlNode* FindChild(std::u16string_view name) const;
    CMXmlAttr* FindAttr(std::u16string_view name) const;
    // Inserted after the children (attributes) of an equal name.
    CMXmlNode* AddChild(std::unique_ptr<CMXmlNode> child);
    CMXmlAttr* AddAttr(std::unique_ptr<CMXmlAttr> attr);

    std::u16string name;
    std::uint32_t hash = 0;
    CMXmlAttrArray attributes;
    CMXmlNodeArray children;
    std::uint32_t flags = 0;  // bit 0: matched by the running comparison

private:
    // Name, attributes and the children's digests folded into one number, equal for subtrees that are
    // IsSameAs; the children's digests must be current.
    std::uint64_t ComputeDigest();
    // Bottom up: the children's duplicates, then this node's, then its digest.
    void RemoveDuplicates();

    std::uint64_t m_digest = 0;
};

// The merge rule for an attribute that meets an existing one of its name: 0 the new one replaces the
// existing one; 1 both must be equal; 2 the existing one stays. The rule may change the existing one.
using XmlAttrMergeRule = int (*)(CMXmlAttr& existing, const CMXmlAttr& incoming);

// What a fragment whose root is relative (or ".") and one whose root is absolute do.
enum XmlFragmentMode : int {
    kXmlStoreAll = 0,
    kXmlSkipRelative = 1,  // parsed, not stored
    kXmlSkipAbsolute = 2,  // parsed, not stored
};

// Parses the fragments of the text into the tree below root (absolute paths) or current (relative
// paths and "."), the attributes coming from source. firstNode, when given and still null, receives
// the node the first stored fragment went into. On failure the error text names the problem and the
// line where it lies; what was stored before stays.
bool ParseXmlFragment(CMXmlNode& root, std::u16string_view text, CMXmlNode* current, int mode,
                      CPrgElement* source, XmlAttrMergeRule rule, CMXmlNode** firstNode,
                      std::u16string* error);
