// The index of a CPrgDocDataGroup's top-level classes, by name for the class look-up and by base text
// for FindDerivedClasses, so that neither walks every document per question. Made on first use and
// dropped when documents are added or removed; made again when the change stamp of one of the
// documents' top groups moved (a class added, removed or renamed, a base text changed). The editor
// builds a group per question: the index last made is kept and lent to the next group of the same
// documents while their stamps hold (stamps are unique in the process, so a document made in the
// place of a closed one never passes for it). It also keeps, per class, the answers of its base and
// derived-class look-ups once worked out (see KeptBase and KeptDerived), so that a base chain or a
// list of subclasses is read from compact arrays instead of from classes far off in other documents.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ptr_array.h"
#include "base/wstring.h"
#include "model/text_keyed_lists.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element_group.h"

// The base text is one name token and no basic or template type word: it names the classes of that
// name as it stands (model/class_lookup.cpp).
bool IsPlainClassNameText(const WCHAR* text);

struct CPrgDocDataGroup::ClassIndex {
    // A class, its place in the walk over the documents' top groups, its document's position and that
    // document's package element (null when it has none), so that a look-up by package reads no document.
    struct Entry {
        std::int64_t place;
        std::int64_t document;
        CPrgElement* element;
        const CPrgElement* package;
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

    // The class's place, or -1 when it is not one of the index's classes.
    std::int32_t PlaceOf(const CPrgElement* cls) const;
    // The base class of the class at the place, when its base text is a plain name that exactly one
    // class of the documents bears: true, with that class, or null when it lies in another package and
    // is not public (the flag is read on each call, since setting it moves no stamp). False when the
    // answer is not kept this way (no such text, several classes of the name): the caller resolves it.
    // Everything else the answer rests on (names, base texts, packages) moves a top-group stamp, which
    // makes a new index. basePlace receives the base's place, -1 for none.
    bool KeptBase(std::int32_t place, CPrgElement** base, std::int32_t* basePlace);
    // Asks for the class's kept answers when its base is kept already; false when it is not (or the
    // class is not in the index).
    bool FetchKeptAnswers(const CPrgElement& cls) const;
    // The derived classes of the class at the place, worked out by scan on the first call and kept.
    template <class Scan>
    void KeptDerived(std::int32_t place, CMPtrArray& out, Scan scan);

    void Build(const CPrgDocDataGroup& group);
    // The index, made from this group, still describes its documents; records the top-group change
    // count when so.
    bool IsCurrent(const CPrgDocDataGroup& group);
    // The index describes the group: the same documents in the same order, none changed since.
    bool Describes(const CPrgDocDataGroup& group);
    // The index kept from an earlier group of the same documents, else one made now and kept.
    static std::shared_ptr<ClassIndex> Lend(const CPrgDocDataGroup& group);

private:
    // A kept base: kBaseUnknown until first asked, kBaseNotKept, kBaseNone, or the base's place times
    // two plus one when the base lies in the class's own package.
    static constexpr std::int32_t kBaseUnknown = -1;
    static constexpr std::int32_t kBaseNotKept = -2;
    static constexpr std::int32_t kBaseNone = -3;  // no class bears the name
    // A kept list of derived classes in m_derivedElements; count -1 until worked out.
    struct DerivedList {
        std::uint32_t first = 0;
        std::int32_t count = -1;
    };
    struct Conversions {
        bool made = false;
        std::uint64_t memberChanges = 0;
        std::uint64_t attributeChanges = 0;
        std::unordered_map<const CPrgElement*, std::vector<CPrgElement*>> byClass;
    };

    std::vector<DocumentMembers> m_members;  // by document position
    Conversions m_conversions;
    std::mutex m_membersMutex;  // guards m_members and m_conversions

    void MakeKeptAnswers();
    std::int32_t WorkOutBase(std::int32_t place) const;

    std::vector<CPrgElement*> m_classes;    // by place
    std::vector<std::int32_t> m_documentOf;  // each class's document position, by place
    // Each top-level element's place (-1 for one that is no class), document after document by their
    // top-group order: a class's place is found from its index in its group, near the last one asked.
    std::vector<std::int32_t> m_placeOfTop;
    std::vector<std::size_t> m_topFirst;  // where each document's run starts, by document position
    std::unordered_map<const CPrgElementGroup*, std::int32_t> m_documentOfTop;  // each top group's first position
    std::unique_ptr<std::atomic<std::int32_t>[]> m_bases;  // kept bases, by place
    std::vector<DerivedList> m_derived;     // by place
    std::vector<CPrgElement*> m_derivedElements;
    std::mutex m_derivedMutex;  // guards m_derived and m_derivedElements
};

template <class Scan>
void CPrgDocDataGroup::ClassIndex::KeptDerived(std::int32_t place, CMPtrArray& out, Scan scan) {
    {
        const std::lock_guard<std::mutex> lock(m_derivedMutex);
        const DerivedList list = m_derived[std::size_t(place)];
        if (list.count >= 0) {
            for (std::int32_t i = 0; i < list.count; ++i) out.Append(m_derivedElements[list.first + i]);
            return;
        }
    }
    // Worked out without the lock: the scan asks the group for other classes.
    scan(out);
    const std::lock_guard<std::mutex> lock(m_derivedMutex);
    DerivedList& list = m_derived[std::size_t(place)];
    if (list.count >= 0) return;
    list = {std::uint32_t(m_derivedElements.size()), std::int32_t(out.GetCount())};
    for (std::int64_t i = 0; i < out.GetCount(); ++i)
        m_derivedElements.push_back(static_cast<CPrgElement*>(out.GetAt(i)));
}
