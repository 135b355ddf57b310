// The relations of a class within the project that its descriptions show: its base chain with the
// public members each base contributes, the classes derived from it directly, and the automatic type
// conversions its methods declare.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CPrgElement;
struct DocInfoContext;

// One member a base class contributes, with its kind index (the outline sort key).
struct ElementDocInfoEntry {
    std::int32_t kindIndex;
    const CPrgElement* member;
};

// The members a class's descriptions list as inherited, kept ordered by kind index, then by name
// without regard to case.
class CElementDocInfoSortArray {
public:
    void Reserve(std::size_t count) { m_entries.reserve(count); }
    void Add(std::int32_t kindIndex, const CPrgElement* member) { m_entries.push_back({kindIndex, member}); }
    void Sort();
    const std::vector<ElementDocInfoEntry>& Entries() const { return m_entries; }

private:
    std::vector<ElementDocInfoEntry> m_entries;
};

// The public members that one base class contributes.
struct ELEMENT_DOC_INFO {
    std::int64_t documentKey = 0;
    const CPrgElement* baseClass = nullptr;
    CWString linkText;  // the base's link in the help site's fragments
    CElementDocInfoSortArray members;
};

// The bases a description lists, nearest first: valid names, documents in the group, and for a class of
// a library document only library bases. Each carries its public (or interface) members, sorted.
std::vector<ELEMENT_DOC_INFO> CollectBaseClasses(const DocInfoContext& context, const CPrgElement& cls);
// The class's base text is a template type that its base chain does not resolve.
bool HasUnresolvedTemplateBase(const DocInfoContext& context, const CPrgElement& cls);

// The classes derived directly from a class, validly named with their documents in the group, split by
// the kind of their documents.
struct DerivedClasses {
    std::vector<const CPrgElement*> library;
    std::vector<const CPrgElement*> user;
};
DerivedClasses CollectDerivedClasses(const DocInfoContext& context, const CPrgElement& cls);

// The elements whose data types are the other sides of the class's automatic type conversions (a
// parameter or a method), by direction.
struct TypeConversions {
    std::vector<const CPrgElement*> from;
    std::vector<const CPrgElement*> to;
};
TypeConversions CollectTypeConversions(const DocInfoContext& context, const CPrgElement& cls);

// The name of a kind index: the member-category word, "[无类别]" for -1.
const WCHAR* GetKindIndexName(std::int32_t kindIndex);
