// A document in a window as its commands see it.
#include "ide/documents/doc_command_document.h"

#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"

// Forwards what the commands ask to the wrapped document. Closing alone goes through the
// application's documents, with force off, so the close may ask to save first and a refusal comes
// back as false.
CComQDocument* CDocCommandDocument::GetPluginDocument() { return m_document.GetPluginDocument(); }
const WCHAR* CDocCommandDocument::GetPath() { return m_document.GetPathText(); }
CQProject* CDocCommandDocument::GetProject() { return m_document.GetDocProject(); }
bool CDocCommandDocument::Close() { return m_document.App().CloseDocument(&m_document, false); }
std::int64_t CDocCommandDocument::GetCurrentElement() { return m_document.GetCurrentElement(); }
void CDocCommandDocument::SelectElement(std::int64_t elementId) { m_document.SelectElement(elementId); }
