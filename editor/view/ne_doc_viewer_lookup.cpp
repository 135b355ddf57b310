// Finding the editor view behind a host document viewer, and making viewers (not built yet).
#include "editor/view/ne_doc_viewer_lookup.h"

#include "editor/view/ne_doc_viewer.h"

INEDocViewer* GetNEDocViewerOf(CComQDocViewer* viewer) { return nullptr; }

CComNEDocViewer* CreateNEDocViewer(CNEPrgDocData&, wxWindow*, IComViewerOwner*) { return nullptr; }
