// CDocCommandDocument: a plug-in document in window as the document-window commands see it (close,
// save, save as, its path and project).
#pragma once

#include "ide/documents/document_command_table.h"

class CQuarrDevDoc;

class CDocCommandDocument : public ICommandDocument {
public:
    explicit CDocCommandDocument(CQuarrDevDoc& document) : m_document(document) {}

    CComQDocument* GetPluginDocument() override;
    const WCHAR* GetPath() override;
    CQProject* GetProject() override;
    bool Close() override;
    std::int64_t GetCurrentElement() override;
    void SelectElement(std::int64_t elementId) override;

private:
    CQuarrDevDoc& m_document;
};
