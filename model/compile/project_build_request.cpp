// The platform compiler's copy of the IDE's build request.
#include "model/compile/project_build_request.h"

#include "port/wide_crt.h"

// Keeps a build's own copy of a request and clears it again. FillFrom starts with Reset, so
// whatever the request leaves out keeps its cleared value. Each non-null document object gains a
// reference on filling, which this method gives back before emptying the list.
void CProjectBuildRequest::ReleaseDocumentObjects() {
    for (std::int64_t i = 0; i < documentObjects.GetCount(); ++i) {
        if (auto* object = static_cast<CCommonRefBase*>(documentObjects.GetAt(i))) object->Release();
    }
    documentObjects.Free();
}

// Also run by the constructor, where it gives the plain fields their first values, and by the
// destructor, where it drops the references.
void CProjectBuildRequest::Reset() {
    documentPaths.RemoveAll();
    documents.Free();
    ReleaseDocumentObjects();
    settings.GetStore()->RemoveAll();
    for (CWString& text : texts) text.Free();
    for (CWString& text : pathTexts) text.Free();
    requestWord = projectWord = thirdWord = lastWord = 0;
    editorData[0] = editorData[1] = 0;
    for (std::uint64_t& word : words) word = 0;
    project = nullptr;
    secondCount = 0;
    firstCount = 1;
    finalCount = 1;
}

void CProjectBuildRequest::CopyProject(const BuildRequestProject* source) {
    // Only the pointer is kept, so the project must outlive its use through this copy.
    project = source;
    if (!source) return;
    projectWord = source->word;
    const ProjectEditorDataRecord& data = source->editorData;
    // Without a matching type id the object is not read, and both words stay 0 from Reset.
    if (data.object && data.typeId && wcscmp(data.typeId, kProjectEditorDataTypeId) == 0) {
        editorData[0] = data.object[1];
        editorData[1] = data.object[0];
    }
}

void CProjectBuildRequest::FillFrom(const ProjectCompileRequest& request) {
    Reset();
    requestWord = request.requestWord;
    CopyProject(request.project);
    for (std::int64_t i = 0; i < request.documentCount; ++i) {
        documentPaths.Add(request.documentPaths[i]);
        documents.Append(request.documents[i]);
        CCommonRefBase* object = request.documentHolders[i].document;
        if (object) object->AddRef();
        // Null objects are appended too, so an index means the same document in all three lists.
        documentObjects.Append(object);
    }
    firstCount = request.firstCount;
    if (const CTextPropertyTable* source = request.settings) {
        // A store of another kind cannot be copied as a whole: its entries are set one by one.
        CTableStore& store = *settings.GetStore();
        if (source->GetStore()->GetKind() == store.GetKind()) {
            store.CopyFrom(*source->GetStore());
        } else {
            store.AddAll(*source->GetStore());
        }
    }
    secondCount = request.secondCount;
    thirdWord = request.thirdWord;
    for (int i = 0; i < 2; ++i) texts[i].Assign(request.texts[i]);
    for (int i = 0; i < 4; ++i) words[i] = request.words[i];
    // A nonzero lastWord forces finalCount to 0, whatever count the request carries.
    finalCount = request.lastWord != 0 ? 0 : request.finalCount;
    // A null pathTexts skips the loop and leaves the folder texts empty.
    for (int i = 0; request.pathTexts && i < kBuildPathTextCount; ++i)
        pathTexts[i].Assign(request.pathTexts[i]);
    lastWord = request.lastWord;
}
