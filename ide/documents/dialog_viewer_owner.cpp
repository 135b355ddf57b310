// The owner lent to a plug-in's own document dialog.
#include "ide/documents/dialog_viewer_owner.h"

#include <wx/dcmemory.h>

#include "ide/documents/document_host.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"

// Gives the two answers of the dialog owner that depend on its surroundings: the project's type
// record and a scratch DC from the host. A missing project, type entry or host yields null.
const CProjectTypeRecord* CComDialogViewerOwner::GetProjectTypeInfo() {
    const CProjectTypeEntry* entry = m_project ? m_project->GetTypeEntry() : nullptr;
    return entry ? entry->typeRecord : nullptr;
}

wxDC* CComDialogViewerOwner::GetScratchBitmap(std::int32_t width, std::int32_t height) {
    return m_host ? m_host->GetScratchDC(width, height) : nullptr;
}
