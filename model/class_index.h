// The index of a CPrgDocDataGroup's top-level classes, by name for the class look-up and by base text
// for FindDerivedClasses, so that neither walks every document per question. Made on first use and
// dropped when documents are added or removed; made again when the change stamp of one of the
// documents' top groups moved (a class added, removed or renamed, a base text changed). The editor
// builds a group per question: the index last made is kept and lent to the next group of the same
// documents while their stamps hold (stamps are unique in the process, so a document made in the
// place of a closed one never passes for it).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/text_keyed_lists.h"
#include "model/prg_doc_data_group.h"

struct CPrgDocDataGroup::ClassIndex {
    // A class, its place in the walk over the documents' top groups and its document's position.
    struct Entry {
        std::int64_t place;
        std::int64_t document;
        CPrgElement* element;
        bool operator<(const Entry& other) const { return place < other.place; }
    };
    using List = TextKeyedLists<Entry>::List;  // a view into the index

    TextKeyedLists<Entry> byName;
    TextKeyedLists<Entry> byBase;  // classes with a base text
    bool anyQualifiedBase = false;  // some base text holds a dot (names a package)
    // A document's members of top-level classes by name, in the order of a walk over the classes and
    // their members; made on first use and again when CountClassMemberChanges() moved (the top-group
    // stamp does not see members).
    struct DocumentMembers {
        bool made = false;
        std::uint64_t memberChanges = 0;
        std::unordered_map<std::u16string_view, std::vector<CPrgElement*>> byName;
    };
    std::vector<const CPrgDocData*> documents;             // the group's documents, in its order
    std::vector<std::uint64_t> stamps;                     // each document's top-group change stamp
    std::atomic<std::uint64_t> topGroupChanges = 0;        // CountTopGroupChanges() when last found current

    // The classes of that name (or base text), in document order; an empty list when there is none.
    List Named(std::u16string_view name) const { return byName.Find(name); }
    List Deriving(const WCHAR* baseText) const { return byBase.Find(baseText ? baseText : u""); }
    // The members of the name of the document's top-level classes (a copy: the index may be shared).
    std::vector<CPrgElement*> MembersNamed(std::int64_t document, std::u16string_view name);
    // The members of a top-level class of the documents that hold a "@类型转换" record, in member order
    // (a copy). Listed for every class on first use and again when CountClassMemberChanges() or
    // CountAttributeChanges() moved; only classes with such members are kept.
    std::vector<CPrgElement*> ConversionCandidates(const CPrgElement& cls);

    void Build(const CPrgDocDataGroup& group);
    // The index, made from this group, still describes its documents; records the top-group change
    // count when so.
    bool IsCurrent(const CPrgDocDataGroup& group);
    // The index describes the group: the same documents in the same order, none changed since.
    bool Describes(const CPrgDocDataGroup& group);
    // The index kept from an earlier group of the same documents, else one made now and kept.
    static std::shared_ptr<ClassIndex> Lend(const CPrgDocDataGroup& group);

private:
    struct Conversions {
        bool made = false;
        std::uint64_t memberChanges = 0;
        std::uint64_t attributeChanges = 0;
        std::unordered_map<const CPrgElement*, std::vector<CPrgElement*>> byClass;
    };

    std::vector<DocumentMembers> m_members;  // by document position
    Conversions m_conversions;
    std::mutex m_membersMutex;  // guards m_members and m_conversions
};
