// The class index of a document group: made from the documents' top groups, checked against their
// change stamps before use.
#include "model/class_index.h"

#include "base/attr_words.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/top_group_changes.h"
#include "port/wide_crt.h"

// Builds an index of the top-level classes of a group's documents, keeps it valid and answers
// look-ups from it. GetClassIndex is the way in: it reuses the group's index while IsCurrent
// holds, else asks Lend, which returns the shared index if Describes accepts it or builds a new
// one. Classes are numbered by place in walk order, and that number ties together the class,
// document, base and derived-class arrays. Member and conversion lists follow change counts of
// their own, under a mutex, because several groups may share one index. Build appends without
// clearing, so it needs a fresh object.
void CPrgDocDataGroup::ClassIndex::Build(const CPrgDocDataGroup& group) {
    // Read before the walk, so that a change made meanwhile leaves this count behind and makes
    // IsCurrent compare the stamps.
    topGroupChanges = CountTopGroupChanges();
    std::int32_t place = 0;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d) {
        const CPrgDocData* data = group.GetAt(d).data;
        const CPrgElementGroup& top = data->GetTopGroup();
        const CPrgElement* package = data->GetPackageElement();
        documents.push_back(data);
        stamps.push_back(top.GetChangeStamp());
        // emplace keeps the first entry, so a document listed twice resolves to its first
        // position.
        m_documentOfTop.emplace(&top, std::int32_t(d));
        m_topFirst.push_back(m_placeOfTop.size());
        for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
            CPrgElement* e = top.GetAt(i);
            // Non-classes get a slot too, so that slots line up with positions in the group. A
            // first document with class, other, class gives 0, -1, 1, and the next document's run
            // starts at 3.
            m_placeOfTop.push_back(e->GetKind() == kPrgKindClass ? place : -1);
            if (e->GetKind() != kPrgKindClass) continue;
            const Entry entry{place++, d, e, package};
            m_classes.push_back(e);
            m_documentOf.push_back(std::int32_t(d));
            byName.Add(e->GetName(), entry);
            const WCHAR* base = e->GetValueText();
            if (IsEmptyText(base)) continue;
            byBase.Add(base, entry);
            anyQualifiedBase = anyQualifiedBase || wcschr(base, u'.') != nullptr;
        }
    }
    byName.Finish();
    byBase.Finish();
    // Sized only after the walk, when the numbers of documents and classes are known.
    m_members.resize(documents.size());
    MakeKeptAnswers();
}

void CPrgDocDataGroup::ClassIndex::MakeKeptAnswers() {
    m_bases = std::make_unique<std::atomic<std::int32_t>[]>(m_classes.size());
    // The new array holds zeros, and 0 would read as a real answer (the class at place 0, in
    // another package), so each slot must be marked unknown.
    for (std::size_t p = 0; p < m_classes.size(); ++p) m_bases[p].store(kBaseUnknown, std::memory_order_relaxed);
    m_derived.assign(m_classes.size(), DerivedList{});
}

// Goes from the class's group to its document's run, then to its position in that run: with a run
// starting at 3, position 2 reads slot 5. The class must not be null, and the index must be
// current, or the position may not match the slots.
std::int32_t CPrgDocDataGroup::ClassIndex::PlaceOf(const CPrgElement* cls) const {
    const auto document = m_documentOfTop.find(cls->GetGroup());
    if (document == m_documentOfTop.end()) return -1;
    const std::int64_t index = cls->GetGroup()->IndexOf(cls);
    if (index < 0) return -1;
    const std::int32_t place = m_placeOfTop[m_topFirst[std::size_t(document->second)] + std::size_t(index)];
    // Rejects non-classes and a slot that holds a different element than the one asked about.
    return place >= 0 && m_classes[std::size_t(place)] == cls ? place : -1;
}

bool CPrgDocDataGroup::ClassIndex::FetchKeptAnswers(const CPrgElement& cls) const {
    const std::int32_t place = PlaceOf(&cls);
    // Any code but kBaseUnknown counts as worked out, kBaseNotKept included.
    if (place < 0 || m_bases[std::size_t(place)].load(std::memory_order_relaxed) == kBaseUnknown) return false;
    // Only the address is taken and the entry is not read, so m_derivedMutex is not needed.
    __builtin_prefetch(&m_derived[std::size_t(place)]);
    return true;
}

std::int32_t CPrgDocDataGroup::ClassIndex::WorkOutBase(std::int32_t place) const {
    const WCHAR* text = m_classes[std::size_t(place)]->GetValueText();
    // An empty text may mean the default base class, and a template type word depends on the chain
    // walked so far; neither is settled by this class alone, so ResolveBaseText handles them.
    if (IsEmptyText(text) || !IsPlainClassNameText(text)) return kBaseNotKept;
    const List candidates = byName.Find(text);
    // With several classes of the name, the choice depends on packages and public flags, which
    // FindNamedClass weighs.
    if (candidates.size() > 1) return kBaseNotKept;
    if (candidates.empty()) return kBaseNone;
    const CPrgElement* package = documents[std::size_t(m_documentOf[std::size_t(place)])]->GetPackageElement();
    const CPrgElement* basePackage = documents[std::size_t(candidates[0].document)]->GetPackageElement();
    const bool own = package && package->IsSameName(basePackage);
    // A base at place 7 gives 15 when it lies in the class's own package and 14 otherwise. A class
    // without a package never counts as own.
    return std::int32_t(2 * candidates[0].place + (own ? 1 : 0));
}

bool CPrgDocDataGroup::ClassIndex::KeptBase(std::int32_t place, CPrgElement** base, std::int32_t* basePlace) {
    std::atomic<std::int32_t>& kept = m_bases[std::size_t(place)];
    // Relaxed order is enough: the code is a single number, and the arrays it points into do not
    // change after Build.
    std::int32_t code = kept.load(std::memory_order_relaxed);
    // Threads that work it out at once find the same answer.
    if (code == kBaseUnknown) kept.store(code = WorkOutBase(place), std::memory_order_relaxed);
    if (code == kBaseNotKept) return false;
    // Halving drops the package bit: 15 and 14 both lead to place 7. The negative codes are dealt
    // with before any division.
    CPrgElement* found = code == kBaseNone ? nullptr : m_classes[std::size_t(code / 2)];
    const bool taken = found && (code % 2 == 1 || found->IsPublic());
    *base = taken ? found : nullptr;
    *basePlace = taken ? code / 2 : -1;
    return true;
}

// The document position is not checked, so it must be one of the index's. Only that document's
// lists are made again; the others wait until they are asked for.
std::vector<CPrgElement*> CPrgDocDataGroup::ClassIndex::MembersNamed(std::int64_t document, std::u16string_view name) {
    const std::lock_guard<std::mutex> lock(m_membersMutex);
    const CPrgDocData& data = *documents[std::size_t(document)];
    DocumentMembers& members = m_members[std::size_t(document)];
    const std::uint64_t changes = CountClassMemberChanges();
    if (!members.made || members.memberChanges != changes) {
        // The keys are views of the members' own names, not copies, so outdated entries are
        // cleared before any look-up.
        members.byName.clear();
        const CPrgElementGroup& top = data.GetTopGroup();
        for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
            const CPrgElement* cls = top.GetAt(i);
            const CPrgElementGroup* group = cls->GetKind() == kPrgKindClass ? cls->GetChildGroupIfAny(1) : nullptr;
            for (std::int64_t k = 0, count = group ? group->GetCount() : 0; k < count; ++k)
                members.byName[group->GetAt(k)->GetName()].push_back(group->GetAt(k));
        }
        members.made = true;
        members.memberChanges = changes;
    }
    const auto found = members.byName.find(name);
    return found == members.byName.end() ? std::vector<CPrgElement*>() : found->second;
}

namespace {

// Appends the class's members that hold a "@类型转换" record, in member order.
void AppendConversionCandidates(const CPrgElement& cls, std::vector<CPrgElement*>& out) {
    // A class without a member group simply adds nothing.
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        CPrgElement* member = members->GetAt(i);
        if (member->FindAttribute(kAttrNameTypeConversion.text, kAttrNameTypeConversion.hash)) out.push_back(member);
    }
}

}  // namespace

std::vector<CPrgElement*> CPrgDocDataGroup::ClassIndex::ConversionCandidates(const CPrgElement& cls) {
    const std::lock_guard<std::mutex> lock(m_membersMutex);
    // Both counts are taken before the walk, so a change during it makes the next call list the
    // classes again.
    const std::uint64_t memberChanges = CountClassMemberChanges();
    const std::uint64_t attributeChanges = CountAttributeChanges();
    if (!m_conversions.made || m_conversions.memberChanges != memberChanges ||
        m_conversions.attributeChanges != attributeChanges) {
        m_conversions.byClass.clear();
        for (const CPrgDocData* data : documents) {
            const CPrgElementGroup& top = data->GetTopGroup();
            for (std::int64_t i = 0, n = top.GetCount(); i < n; ++i) {
                const CPrgElement* e = top.GetAt(i);
                if (e->GetKind() != kPrgKindClass) continue;
                std::vector<CPrgElement*> found;
                AppendConversionCandidates(*e, found);
                if (!found.empty()) m_conversions.byClass[e] = std::move(found);
            }
        }
        m_conversions.made = true;
        m_conversions.memberChanges = memberChanges;
        m_conversions.attributeChanges = attributeChanges;
    }
    // A class missing from the map gives an empty list, the same as one without candidates, so
    // callers must first make sure that the class is indexed.
    const auto found = m_conversions.byClass.find(&cls);
    return found == m_conversions.byClass.end() ? std::vector<CPrgElement*>() : found->second;
}

bool CPrgDocDataGroup::ClassIndex::IsCurrent(const CPrgDocDataGroup& group) {
    const std::uint64_t changes = CountTopGroupChanges();
    // The count covers top groups beyond this group's; while it stands still, no document needs to
    // be read.
    if (changes == topGroupChanges) return true;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (stamps[std::size_t(d)] != group.GetAt(d).data->GetTopGroup().GetChangeStamp()) return false;
    // The change lay in some other document, so the new count is recorded and the next call takes
    // the short way again.
    topGroupChanges = changes;
    return true;
}

bool CPrgDocDataGroup::ClassIndex::Describes(const CPrgDocDataGroup& group) {
    // Equal counts come first, as the loops below index documents and stamps by the group's
    // positions. The kept document pointers are compared but not followed, since their documents
    // may be gone.
    if (std::int64_t(documents.size()) != group.GetCount()) return false;
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (documents[std::size_t(d)] != group.GetAt(d).data) return false;
    // Stamps are compared even when no top group changed since: a document made where a closed one
    // lay has the same address but a stamp of its own.
    const std::uint64_t changes = CountTopGroupChanges();
    for (std::int64_t d = 0, count = group.GetCount(); d < count; ++d)
        if (stamps[std::size_t(d)] != group.GetAt(d).data->GetTopGroup().GetChangeStamp()) return false;
    topGroupChanges = changes;
    return true;
}

// One index is kept for the whole process, so groups with different documents that ask in turn
// rebuild it each time. The lock is held through Build, so a second asker for the same documents
// waits and shares the result.
std::shared_ptr<CPrgDocDataGroup::ClassIndex> CPrgDocDataGroup::ClassIndex::Lend(const CPrgDocDataGroup& group) {
    static std::mutex mutex;
    static std::shared_ptr<ClassIndex> kept;  // its element pointers are read only after Describes
    const std::lock_guard<std::mutex> lock(mutex);
    if (!kept || !kept->Describes(group)) {
        // A new object is made rather than the old one refilled, because other groups may still
        // hold the old one.
        kept = std::make_shared<ClassIndex>();
        kept->Build(group);
    }
    return kept;
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindClassesNamedIn(std::u16string_view name, std::int64_t document) const {
    std::vector<CPrgElement*> out;
    const ClassIndex& index = GetClassIndex();
    for (const ClassIndex::Entry& entry : index.byName.Find(name))
        if (entry.document == document) out.push_back(entry.element);
    return out;
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindClassMembersNamedIn(std::u16string_view name,
                                                                    std::int64_t document) const {
    // Called only to bring m_classIndex up to date: it returns a const reference, while
    // MembersNamed may remake its lists.
    GetClassIndex();
    return m_classIndex->MembersNamed(document, name);
}

std::vector<CPrgElement*> CPrgDocDataGroup::FindTypeConversionCandidates(const CPrgElement& cls) const {
    const CPrgDocData* data = cls.GetDocument();
    // A nested class, or one from a document outside the group, would look in the index as if it
    // had no candidates, so it is read directly below.
    const bool indexed = cls.GetKind() == kPrgKindClass && data && cls.GetGroup() == &data->GetTopGroup() &&
                         IndexOfDocData(data) >= 0;
    if (indexed) {
        GetClassIndex();
        return m_classIndex->ConversionCandidates(cls);
    }
    std::vector<CPrgElement*> found;
    AppendConversionCandidates(cls, found);
    return found;
}

std::int64_t CPrgDocDataGroup::FindDerivedClasses(const CPrgElement* cls, CMPtrArray& out) const {
    // Must be empty before KeptDerived, which stores everything in out as the class's kept list;
    // leftovers would come back on later calls.
    out.SetSize(0);
    // A top-level class's answer depends only on names, base texts and packages, which move the
    // top-group stamps: it is kept in the class index once worked out.
    const std::int32_t place = cls && GetCount() ? GetClassIndex().PlaceOf(cls) : -1;
    // A null class, an empty group or a class outside the index has no slot to keep an answer in,
    // so it is scanned on every call.
    if (place < 0)
        ScanDerivedClasses(cls, out);
    else
        m_classIndex->KeptDerived(place, out, [&](CMPtrArray& made) { ScanDerivedClasses(cls, made); });
    return out.GetCount();
}

// The reference holds only until a later call replaces m_classIndex, which may release the last
// owner of the old index; do not keep it, or lists taken from it, across changes to the documents.
const CPrgDocDataGroup::ClassIndex& CPrgDocDataGroup::GetClassIndex() const {
    if (m_classIndex && m_classIndex->IsCurrent(*this)) return *m_classIndex;
    m_classIndex = ClassIndex::Lend(*this);
    return *m_classIndex;
}
