// Document copies and source-information records of analysis-only compiles.
#include "compiler/source_file_info.h"

#include "base/prg_element_kind.h"
#include "compiler/reference_set.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

// Pairs each document copy with the compiled document it came from and turns the pair into a
// record of library names and program text. BuildSourceFileInfo walks the copy, finds each
// element's compiled counterpart by id, gathers library names from the counterpart's references
// and writes them into the copy's line texts. Only then is the copy written out as text. The copy
// thus supplies the wording and the compiled document supplies the resolved references.
void CSourceFileCopies::Add(const WCHAR* path, CPrgDocData* copy, CPrgDocData* document) {
    document->AddRef();
    const CSourceFileCopy entry{path, copy, document};
    m_entries.Append(&entry, sizeof entry);
}

// Gives back both references of an entry: the copy's, which Add took over, and the document's,
// which Add counted up.
void CSourceFileCopies::Clear() {
    for (std::int64_t i = 0; i < GetCount(); ++i) {
        const CSourceFileCopy& entry = GetAt(i);
        entry.copy->Release();
        entry.document->Release();
    }
    m_entries.Free();
}

void CLibraryNameCollector::Add(std::u16string name) {
    // The set takes its own copy, so the string is still intact when it moves into the list. A
    // name met again fails the insertion and keeps its first place.
    if (m_seen.insert(name).second) m_names.push_back(std::move(name));
}

void CollectReferencedLibraryNames(const CPrgElement* element, const CPrgElementCompilingData& data,
                                   CLibraryNameCollector& collector) {
    ForEachReference(element, data, true, [&](const CPrgElement* referred) {
        const CPrgElementCompilingData* referredData = referred->GetCompilingData();
        const CPrgElement* source =
            referredData && referredData->sourceElement ? referredData->sourceElement : referred;
        const CPrgElement* parent = source->GetParent();
        // A name is built around a class: the element itself or its direct parent. For anything
        // else cls stays null, the document is then null too, and the test below drops the
        // reference.
        const CPrgElement* cls = source->GetKind() == kPrgKindClass             ? source
                                 : parent && parent->GetKind() == kPrgKindClass ? parent
                                                                                : nullptr;
        const CPrgDocData* document = cls ? cls->GetDocument() : nullptr;
        const CDocCompilingData* docData = document ? document->GetCompilingData() : nullptr;
        const CPrgElement* package = document ? document->GetPackageElement() : nullptr;
        if (!docData || !docData->IsLibrary() || !package || IsEmptyText(package->GetName())) return;
        std::u16string name = package->GetName();
        name.append(u".").append(cls->GetName());
        // Class C of package P gives "P.C", and its member M gives "P.C.M".
        if (source != cls) name.append(u".").append(source->GetName());
        collector.Add(std::move(name));
    });
}

namespace {

// The names of the element and of everything in its child groups.
void CollectSubtree(const CPrgElement* element, CLibraryNameCollector& names, bool innerGroupOnly) {
    if (const CPrgElementCompilingData* data = element->GetCompilingData())
        CollectReferencedLibraryNames(element, *data, names);
    // The limit to group 0 holds for the starting element alone, since the recursion passes false.
    // A statement's group 1 is left out because AnnotateGroup descends into it and gives those
    // elements comments of their own.
    for (int which = 0; which < (innerGroupOnly ? 1 : 2); ++which) {
        const CPrgElementGroup* group = element->GetChildGroupIfAny(which);
        for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
            CollectSubtree(group->GetAt(i), names, false);
    }
}

// The names the compiled counterpart of a copied element refers to; a statement without one collects
// through its own operands.
void CollectCounterpartNames(const CPrgElement* copied, const CPrgDocData& compiled,
                             CLibraryNameCollector& names) {
    const CPrgElement* counterpart = compiled.FindElementById(copied->GetId());
    const CPrgElementCompilingData* data = counterpart ? counterpart->GetCompilingData() : nullptr;
    const bool isStatement = copied->GetKind() == kPrgKindStatement;
    // A counterpart counts only if it has compiling data, is not marked as not collected and still
    // has the copied element's kind. Otherwise a statement is tried operand by operand, so
    // operands that do have a counterpart still contribute, and any other kind yields no names.
    if (data && !(data->flags2 & PECD2_NOT_COLLECTED) && counterpart->GetKind() == copied->GetKind()) {
        CollectSubtree(counterpart, names, isStatement);
        return;
    }
    const CPrgElementGroup* operands = isStatement ? copied->GetChildGroupIfAny(0) : nullptr;
    for (std::int64_t i = 0; operands && i < operands->GetCount(); ++i)
        CollectCounterpartNames(operands->GetAt(i), compiled, names);
}

void AppendReferenceComment(CPrgElement* element, const std::vector<std::u16string>& names) {
    std::u16string comment = element->GetLineText();
    // A statement with the text "abc" and the names P.C and P.D becomes "abc // ref: P.C, P.D";
    // other kinds get the reference on a new line, and an empty text starts directly with "ref: ".
    if (!comment.empty()) comment += element->GetKind() == kPrgKindStatement ? u" // " : u"\r\n";
    comment += u"ref: ";
    for (std::size_t i = 0; i < names.size(); ++i) comment += (i ? u", " : u"") + names[i];
    element->SetLineText(comment.c_str());
}

void AnnotateGroup(CPrgElementGroup* group, const CPrgDocData& compiled, CQuarrSourceFileAIInfo& record) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        CPrgElement* element = group->GetAt(i);
        const int kind = element->GetKind();
        if (kind != kPrgKindTextLine && kind != kPrgKindPackage) {
            // A fresh collector per element lets a name recur in the comments of several elements,
            // while record.names gathers the names of the whole document.
            CLibraryNameCollector names;
            CollectCounterpartNames(element, compiled, names);
            if (!names.GetNames().empty()) {
                AppendReferenceComment(element, names.GetNames());
                for (const std::u16string& name : names.GetNames()) record.names.Add(name.c_str());
            }
        }
        // Group 0 of a statement is skipped because its names already went into the statement's
        // own comment. Other kinds are walked through both groups.
        for (int which = kind == kPrgKindStatement ? 1 : 0; which < 2; ++which)
            AnnotateGroup(element->GetChildGroupIfAny(which), compiled, record);
    }
}

}  // namespace

// The caller owns the returned record. Annotating alters the copy itself, so a second call for the
// same copy would append the reference comments again.
CQuarrSourceFileAIInfo* BuildSourceFileInfo(const CSourceFileCopy& copy) {
    auto* record = new CQuarrSourceFileAIInfo;
    record->path.Assign(copy.path);
    AnnotateGroup(&copy.copy->GetTopGroup(), *copy.document, *record);
    copy.copy->SetOptions(copy.copy->GetOptions() | PRG_DOC_OPTION_NO_COLLAPSE_STATE);
    copy.copy->WriteSourceText(record->programText);
    return record;
}

CSourceFileInfoList::~CSourceFileInfoList() {
    // The array holds bare pointers, so the records must be destroyed before its storage goes.
    // Records handed over by TakeAll are no longer in the list and stay with their new owner.
    for (std::int64_t i = 0; i < GetCount(); ++i) GetAt(i)->Destroy();
    m_records.Free();
}

CQuarrSourceFileAIInfo* CSourceFileInfoList::FindByPath(const WCHAR* path) const {
    for (std::int64_t i = 0; i < GetCount(); ++i)
        if (CompareTextNoCase(GetAt(i)->path.GetText(), path) == 0) return GetAt(i);
    return nullptr;
}
