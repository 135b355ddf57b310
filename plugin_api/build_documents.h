// How a platform compiler loads the program documents of a build request into its document group: the
// file must exist and load (with the IDE's snapshot of an open document when the request has one); a
// document without content is left out of the group. A document that does not load gives the reader's
// reason in reason, when one is asked for.
#pragma once

#include <cstdint>

#include "base/folder_files.h"
#include "model/com_object.h"
#include "model/compile/project_build_request.h"
#include "model/forms/prg_doc_storage.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

enum class BuildDocumentLoad { kLoaded, kMissing, kUnreadable };

inline BuildDocumentLoad LoadBuildDocument(const CProjectBuildRequest& request, std::int64_t index,
                                           std::int64_t groupNumber, CPrgDocDataGroup& documents,
                                           CWString* reason = nullptr) {
    const WCHAR* path = request.documentPaths.GetAt(index);
    if (!path) path = kEmptyText;
    FILE_SIZE_AND_TIME info{};
    if (!*path || !GetFileSizeAndTime(path, info)) return BuildDocumentLoad::kMissing;
    auto* snapshot = index < request.documentObjects.GetCount()
                         ? static_cast<CCommonRefBase*>(request.documentObjects.GetAt(index))
                         : nullptr;
    CPrgDocData* document = nullptr;
    if (!LoadPrgDocDataFromFile(path, dynamic_cast<CComObject*>(snapshot), &document, reason) || !document)
        return BuildDocumentLoad::kUnreadable;
    CPrgDocDataGroupEntry entry;
    entry.data = document;
    entry.index = index;
    entry.groupNumber = groupNumber;
    entry.path = path;
    documents.AddEntry(entry, true);
    document->Release();
    return BuildDocumentLoad::kLoaded;
}
