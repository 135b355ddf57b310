// Opening and saving a plug-in's document as a file through its document interfaces: a save writes the
// document in the target format into memory and hands the bytes to the safe save with backups, so a save
// that fails anywhere leaves the old file whole.
#pragma once

#include <vector>

#include "base/file_backup_save.h"
#include "base/object_serialize.h"
#include "base/output_stream.h"
#include "plugin_api/com_q_document.h"

// A new document of the extension's type loaded from the file; null with the reason in error.
inline CComQDocument* OpenQDocumentFile(IComQDocManager& manager, const WCHAR* extension, const WCHAR* path,
                                        CWString& error) {
    error.Assign(u"");
    CComQDocument* document = nullptr;
    if (manager.CreateDocument(extension, &document) != 0 || !document) return nullptr;
    if (LoadObjectFromFile(*document, path, 0, &error)) return document;
    document->Release();
    return nullptr;
}

// Saves the document in the format of the target extension. Without backups unless the options ask.
inline BackupSaveResult SaveQDocumentFile(CComQDocument& document, const WCHAR* path,
                                          const WCHAR* targetExtension, const CBackupSaveOptions& options,
                                          std::vector<CBackupSaveNotice>& notices, CWString& error) {
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    if (!document.SaveToStream(&stream, targetExtension, error) || !stream.Flush())
        return BackupSaveResult::kWriteFailed;
    return SaveFileWithBackups(path, bytes.GetBlock(), bytes.GetSize(), options.backupCount > 0, options,
                               notices);
}
