// Component program data as the editor makes it: of one document, merged from several documents of one
// package, and the save of a document in the storage form a target extension names.
#include "base/output_stream.h"
#include "base/safe_file_save.h"
#include "base/string_sort_array.h"
#include "model/prg_doc_data.h"
#include "port/wide_crt.h"

namespace {

// Builds component program data from one document or several, and saves a document in the storage
// form its target extension selects. A merge first checks the whole list of documents and gathers
// their package attributes, then copies their top-level elements into a temporary document under
// one new package and has that document generate the bytes. Saving goes through a memory buffer to
// the file, converting on the way when the target kind differs from the document's own.
constexpr const WCHAR* kMsgAlreadyComponent = u"不能对已经是部件程序的文档进行合并生成";
constexpr const WCHAR* kMsgNoPackage = u"存在无包定义成员的文档";
constexpr const WCHAR* kMsgPackageNameDiffers = u"存在包定义成员名称不一致的文档";
constexpr const WCHAR* kMsgAttributeConflict = u"文档的包定义成员之间存在名称相同但是值不同的属性";
constexpr const WCHAR* kMsgMergeFailed = u"合并生成部件程序失败";
constexpr const WCHAR* kMsgUnsupportedConversion = u"不被支持的文档类型转换";
constexpr const WCHAR* kMsgGenerationFailed = u"生成部件程序数据失败";

// The package attributes of the merged documents: names in ordinal order, each value beside its name.
struct MergedAttributes {
    // The two arrays run in parallel: an index found in names must address the same attribute in
    // values.
    CUniqueStringArray names;
    CMTextArray values;

    // Null, or the conflict message for a name seen before with another value.
    const WCHAR* Add(const CPrgAttribute& record) {
        const WCHAR* name = record.GetName();
        // Records without a value are skipped, so an attribute left blank in one document cannot
        // conflict with a filled one in another.
        if (record.IsEmptyOrCommentedOut() || IsEmptyText(record.GetValue())) return nullptr;
        std::int64_t index = -1;
        // A negative result means the name is already there, and index then tells where its
        // earlier value is.
        if (names.InsertUnique(name, &index) < 0)
            return TextsEqual(values.GetAt(index), record.GetValue()) ? nullptr : kMsgAttributeConflict;
        // Inserting at the index the name received keeps the pairs aligned: adding b to names a, c
        // puts both b and its value at 1.
        values.InsertCopyAt(index, record.GetValue());
        return nullptr;
    }
};

// Checks one document against the first and collects its package attributes.
const WCHAR* CollectDocument(const CPrgDocData& doc, const CPrgElement* firstPackage, MergedAttributes& merged) {
    if (doc.GetKind() == kPrgDocKindComponent) return kMsgAlreadyComponent;
    const CPrgElement* package = doc.GetPackageElement();
    if (!package) return kMsgNoPackage;
    // The first document is passed a null firstPackage, as it has nothing to be compared with.
    if (firstPackage && !package->HasName(firstPackage->GetName(), firstPackage->GetNameHash()))
        return kMsgPackageNameDiffers;
    for (std::int64_t i = 0, n = package->GetAttributeCount(); i < n; ++i)
        if (const WCHAR* error = merged.Add(*package->GetAttributeAt(i))) return error;
    return nullptr;
}

void SetError(const WCHAR** error, const WCHAR* text) {
    if (error) *error = text;
}

}  // namespace

int GetDocKindOfExtension(const WCHAR* extension) {
    if (extension && _wcsicmp(extension, u"tcq") == 0) return kPrgDocKindComponent;
    if (extension && _wcsicmp(extension, u"tsq") == 0) return kPrgDocKindText;
    return kPrgDocKindBinary;
}

const WCHAR* CPrgDocData::MergeGenerateComponentData(CPrgDocData* const* docs, std::int64_t count, CMMem& out) {
    out.SetSize(0);
    if (!docs || count < 1) return kMsgMergeFailed;
    MergedAttributes attributes;
    // Every document is checked before the merged one is created, so an error return has nothing
    // to release. From the second document on, docs[0] is known to have a package.
    for (std::int64_t d = 0; d < count; ++d)
        if (const WCHAR* error = CollectDocument(*docs[d], d ? docs[0]->GetPackageElement() : nullptr, attributes))
            return error;
    auto* merged = new CPrgDocData(kPrgDocKindBinary);
    merged->Clear();
    CPrgElementGroup& top = merged->m_topGroup;
    CPrgElement* package = top.InsertNewElement(kPrgKindPackage, 0);
    package->SetName(docs[0]->GetPackageElement()->GetName());
    for (std::int64_t i = 0, n = attributes.names.GetCount(); i < n; ++i)
        package->AddAttribute(attributes.names.GetAt(i), attributes.values.GetAt(i));
    for (std::int64_t d = 0; d < count; ++d) {
        const CPrgElementGroup& source = docs[d]->m_topGroup;
        for (std::int64_t i = 0, n = source.GetCount(); i < n; ++i) {
            const CPrgElement* e = source.GetAt(i);
            // The sources' own packages are dropped, since the one inserted above already carries
            // the common name and the united attributes.
            if (e->GetKind() == kPrgKindPackage) continue;
            // Appending at the current count keeps the order of the documents and, within each,
            // the order of its elements.
            top.InsertNewElement(e->GetKind(), top.GetCount())->DeepCopyFrom(e, kPrgKindPackage);
        }
    }
    const bool made = merged->GenerateComponentData(out);
    merged->Release();
    return made ? nullptr : kMsgMergeFailed;
}

bool CPrgDocData::WriteAsKind(CBaseOutputStream& stream, const WCHAR* extension, const WCHAR** error) {
    SetError(error, kEmptyText);
    const int target = GetDocKindOfExtension(extension);
    if (target == m_kind) return SaveToStream(stream);
    // A component converts to no other kind; only the same-kind save above accepts it.
    if (m_kind == kPrgDocKindComponent) {
        SetError(error, kMsgUnsupportedConversion);
        return false;
    }
    if (target == kPrgDocKindComponent) {
        CMMem component;
        // The component is generated in full before the stream is touched, so a failed generation
        // writes nothing.
        if (!GenerateComponentData(component)) {
            SetError(error, kMsgGenerationFailed);
            return false;
        }
        return stream.Write(component.GetBlock(), component.GetSize());
    }
    const int kind = m_kind;
    // The document takes the target kind just for this save and gets its own back whether or not
    // the save succeeds. A binary document saved as "TSQ" is kPrgDocKindText during the call and
    // binary again after it.
    m_kind = target;
    const bool saved = SaveToStream(stream);
    m_kind = kind;
    return saved;
}

bool CPrgDocData::SaveAsKind(const WCHAR* path, const WCHAR* extension, const WCHAR** error) {
    SetError(error, kEmptyText);
    if (IsEmptyText(path)) return false;
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    // The file is reached only once the whole form is in memory and flushed, so a failed
    // conversion leaves an existing file as it was.
    return WriteAsKind(stream, extension, error) && stream.Flush() &&
           SaveBytesToFileSafely(path, bytes.GetBlock(), bytes.GetSize());
}
