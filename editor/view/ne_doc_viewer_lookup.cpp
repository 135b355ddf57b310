// Finding the editor view behind a host document viewer.
#include "editor/view/ne_doc_viewer_lookup.h"

#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"

INEDocViewer* GetNEDocViewerOf(CComQDocViewer* viewer) {
    if (!viewer || !viewer->IsKindOf(&CComNEDocViewer::ClassIdentity())) return nullptr;
    return static_cast<CComNEDocViewer*>(viewer)->GetView();
}
