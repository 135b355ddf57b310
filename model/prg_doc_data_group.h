// CPrgDocDataGroup: the program documents of a project taken together, and the look-up of classes and
// base classes across them: a class type is searched in the requester's own package first, then in
// the packages its "@外部包" attribute names, then everywhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/common_base.h"
#include "base/mem.h"
#include "port/win_types.h"

class CComDocSource;
class CMPtrArray;
class CPrgDataType;
class CPrgDocData;
class CPrgElement;

// One document of the group, kept by value.
struct CPrgDocDataGroupEntry {
    CComDocSource* document = nullptr;  // counted reference; may be null
    CPrgDocData* data = nullptr;        // counted reference
    std::uint32_t elementCount = 0;     // elements in the document's id map when collected
    std::uint64_t idCounter = 0;        // the document's id counter then
    std::int64_t index = 0;             // position in the list the document came from
    std::int64_t groupNumber = 0;       // set by the back end: 0 own documents, module folder position + 1
    const WCHAR* path = nullptr;        // owned by the document; the empty text when it has none
    std::int64_t reserved2[3] = {};
    std::uint64_t docWord = 0;  // copied from the document
};

// Rejects a candidate class when it returns non-zero.
using PrgClassFilter = int (*)(const CPrgElement* classElement, void* context);

class CPrgDocDataGroup : public CCommonBaseWithDestroyer {
public:
    CPrgDocDataGroup();
    ~CPrgDocDataGroup() override;
    CPrgDocDataGroup(const CPrgDocDataGroup&) = delete;
    CPrgDocDataGroup& operator=(const CPrgDocDataGroup&) = delete;

    std::int64_t GetCount() const;
    const CPrgDocDataGroupEntry& GetAt(std::int64_t index) const;
    // The class that classes naming no base class derive from; null until a document supplies one.
    CPrgElement* GetDefaultBaseClass() const { return m_defaultBaseClass; }

    // Appends a copy of the entry, taking a reference to its data and document; a document without a
    // top-level element is not added (false). With findDefault set and no default base class known yet,
    // the document's top-level classes are searched for one.
    bool AddEntry(const CPrgDocDataGroupEntry& entry, bool findDefault);
    // Releases every entry's data and document and forgets the default base class.
    void Clear();
    // Takes the entry out of the group, releasing its data and document; the default base class is
    // forgotten when it lay in that document.
    void RemoveAt(std::int64_t index);

    std::int64_t IndexOfDocData(const CPrgDocData* data) const;
    const CPrgDocDataGroupEntry* FindEntryByDocData(const CPrgDocData* data) const;
    // The element of that id in the first document whose file name equals that of fileName (the parts
    // after the last backslash, compared without case); null when there is no such document or the id is not
    // in that one.
    CPrgElement* FindElementInDocFile(const WCHAR* fileName, std::uint64_t id) const;
    // Some document's first top-level element is a package of the name.
    bool HasPackage(const WCHAR* name) const;
    // The data of the first document whose package has the name (no package: the empty name, hash 0).
    CPrgDocData* FindPackageEntry(const WCHAR* name, std::uint32_t hash) const;

    // The class a class type names, seen from the package element of the requesting document (or null):
    // with an explicit package only in that package's documents; otherwise in the requester's own
    // package, then its external packages, then all others, stopping after the first two passes when
    // something was found. Private classes count only in the own package unless includePrivate is set.
    // out (when given) receives every candidate of the passes searched; the result is the first, or null.
    CPrgElement* FindClassByType(const CPrgElement* package, const CPrgDataType& type, CMPtrArray* out,
                                 bool includePrivate, PrgClassFilter filter = nullptr,
                                 void* filterContext = nullptr) const;
    // The candidates of FindClassByType into out for a type text that is one name token and no type word
    // (no package, no dimensions, no blanks), without parsing it; false, with nothing searched, for any
    // other text.
    bool FindClassesByPlainName(const CPrgElement* package, const WCHAR* text, CMPtrArray& out,
                                bool includePrivate, PrgClassFilter filter = nullptr,
                                void* filterContext = nullptr) const;
    // The same for a type text; null when it does not parse, or has dimensions that are not allowed.
    CPrgElement* FindClassByTypeText(const CPrgElement* package, const WCHAR* typeText, bool allowArrays,
                                     CMPtrArray* out, bool includePrivate, PrgClassFilter filter = nullptr,
                                     void* filterContext = nullptr) const;
    // The base class of a class: its base-class text resolved (a template type replaced by the matching
    // item of the nearest "@模板实现类" in the chain), or the default base class when it names none. The
    // chain holds the classes visited so far: a class already in it gives null (a cycle); otherwise the
    // class is appended.
    CPrgElement* ResolveBaseClass(CPrgElement* cls, CMPtrArray& chain) const;
    // The bases ResolveBaseClass gives one after another from the class, nearest first, until none or a
    // class met before; chain receives the class and each base walked from.
    void CollectBaseChain(CPrgElement* cls, CMPtrArray& chain, std::vector<CPrgElement*>& bases) const;
    // The first method of the name in the class's members, else in its base classes in turn.
    CPrgElement* FindMethodInClass(CPrgElement* cls, const WCHAR* name) const;
    // The first class of the name in the documents whose package is the given one (the element itself,
    // or one of the same name).
    CPrgElement* FindClassInPackage(const WCHAR* name, const CPrgElement* package) const;
    // The same by the package's name; documentIndex (when given) receives the position of the class's
    // document in the group.
    CPrgElement* FindClassInPackageNamed(const WCHAR* name, const WCHAR* packageName,
                                         std::int64_t* documentIndex) const;
    // Replaces out's content by the classes, in document order, whose base text names the class: a
    // qualified text by the class's qualified name, a bare one by its name unless another package's
    // document has its own class of that name. Returns their number.
    std::int64_t FindDerivedClasses(const CPrgElement* cls, CMPtrArray& out) const;
    // From the class index, without a walk over the documents' elements: the top-level classes of the
    // name in the document at that position, in its order; the members of that name of the document's
    // top-level classes, in the order of a walk over the classes and their members.
    std::vector<CPrgElement*> FindClassesNamedIn(std::u16string_view name, std::int64_t document) const;
    std::vector<CPrgElement*> FindClassMembersNamedIn(std::u16string_view name, std::int64_t document) const;
    // The members of the class that hold a "@类型转换" attribute record, in member order. For a
    // top-level class of the group's documents they come from the class index, which lists them for
    // every class in one walk, made again when members or attribute records changed; describing each
    // class of a project then reads no member of a class that declares none.
    std::vector<CPrgElement*> FindTypeConversionCandidates(const CPrgElement& cls) const;
    // Asks for what looking up the class's base text among the class names and its name among the base
    // texts reads, both look-ups in step so that their waits overlap, and for the classes found: a
    // description that then walks the class's base chain and lists its derived classes finds them at
    // hand. Once the class index keeps the class's answers, it asks for those instead.
    void FetchClassRelations(const CPrgElement& cls) const;
    // Both are classes and base is derived or the same.
    bool IsSameOrDerivedClass(CPrgElement* derived, const CPrgElement* base) const;

private:
    static constexpr std::int64_t kEntryStep = 16;
    // The documents' top-level classes by name and by base text (model/class_index.h).
    struct ClassIndex;

    const ClassIndex& GetClassIndex() const;
    // The class's base, kept in the class index or else worked out; place is the class's place in the
    // index (-1 for none) and receives the base's.
    CPrgElement* StepBaseChain(CPrgElement* cls, std::int32_t& place, const CMPtrArray& chain) const;
    // ResolveBaseClass's answer worked out from the class's base text (not yet in chain).
    CPrgElement* ResolveBaseText(CPrgElement* cls, const CMPtrArray& chain) const;
    // FindDerivedClasses's answer worked out over the index's lists of classes by base text.
    void ScanDerivedClasses(const CPrgElement* cls, CMPtrArray& out) const;

    CPrgDocDataGroupEntry* Entries() const;
    void FindDefaultBaseClass(const CPrgDocData& data);

    CMMem m_entries;                            // CPrgDocDataGroupEntry records
    CPrgElement* m_defaultBaseClass = nullptr;  // not counted
    mutable std::shared_ptr<ClassIndex> m_classIndex;  // may be lent to later groups of the same documents
};

// Adds every document of the list (CComDocSource pointers) that has program data to the group, in list
// order, searching each for the default base class.
void AddProjectDocumentsToGroup(const CMPtrArray& documents, CPrgDocDataGroup& group);

class CWString;
// Item i of the nearest "@模板实现类" value of the classes (CPrgElement pointers, searched from the last):
// false when none has the attribute, or the first that has it lacks the item or holds it empty.
bool FindTemplateArgument(const CMPtrArray& chain, std::int64_t i, CWString& out);
