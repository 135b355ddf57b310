// How a platform compiler loads the program documents of a build request into its document group: the
// file must exist and load (with the IDE's snapshot of an open document when the request has one); a
// document without content is left out of the group. A document that does not load gives the reader's
// reason in reason, when one is asked for. Reading and adding are also apart, so that documents can be
// read on several threads and added in the request's order.
#pragma once

#include <cstdint>

#include "base/folder_files.h"
#include "model/com_object.h"
#include "model/compile/project_build_request.h"
#include "model/forms/prg_doc_storage.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

enum class BuildDocumentLoad { kLoaded, kMissing, kUnreadable };

// The document of the request's index read apart from any group (one reference in document when
// loaded); safe on several threads at once for different indexes.
inline BuildDocumentLoad ReadBuildDocument(const CProjectBuildRequest& request, std::int64_t index,
                                           CPrgDocData*& document, CWString* reason = nullptr) {
    document = nullptr;
    const WCHAR* path = request.documentPaths.GetAt(index);
    if (!path) path = kEmptyText;
    FILE_SIZE_AND_TIME info{};
    if (!*path || !GetFileSizeAndTime(path, info)) return BuildDocumentLoad::kMissing;
    auto* snapshot = index < request.documentObjects.GetCount()
                         ? static_cast<CCommonRefBase*>(request.documentObjects.GetAt(index))
                         : nullptr;
    if (!LoadPrgDocDataFromFile(path, dynamic_cast<CComObject*>(snapshot), &document, reason) || !document)
        return BuildDocumentLoad::kUnreadable;
    return BuildDocumentLoad::kLoaded;
}

// Adds a read document to the group (which takes its own reference) and releases the reader's one.
inline void AddBuildDocument(const CProjectBuildRequest& request, std::int64_t index, std::int64_t groupNumber,
                             CPrgDocData* document, CPrgDocDataGroup& documents) {
    const WCHAR* path = request.documentPaths.GetAt(index);
    CPrgDocDataGroupEntry entry;
    entry.data = document;
    entry.index = index;
    entry.groupNumber = groupNumber;
    entry.path = path ? path : kEmptyText;
    documents.AddEntry(entry, true);
    document->Release();
}

inline BuildDocumentLoad LoadBuildDocument(const CProjectBuildRequest& request, std::int64_t index,
                                           std::int64_t groupNumber, CPrgDocDataGroup& documents,
                                           CWString* reason = nullptr) {
    CPrgDocData* document = nullptr;
    const BuildDocumentLoad load = ReadBuildDocument(request, index, document, reason);
    if (load == BuildDocumentLoad::kLoaded) AddBuildDocument(request, index, groupNumber, document, documents);
    return load;
}
