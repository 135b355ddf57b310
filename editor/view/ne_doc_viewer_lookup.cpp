// Finding the editor view behind a host document viewer.
#include "editor/view/ne_doc_viewer_lookup.h"

INEDocViewer* GetNEDocViewerOf(CComQDocViewer*) { return nullptr; }
