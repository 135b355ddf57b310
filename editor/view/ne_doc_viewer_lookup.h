// Finding the editor view behind one of the host's document viewers.
#pragma once

class CComQDocViewer;
class INEDocViewer;

// The editor window's INEDocViewer when the viewer is one of the editor's own; null for another
// plug-in's viewer, a viewer without windows, or none.
INEDocViewer* GetNEDocViewerOf(CComQDocViewer* viewer);
