// CComNEDocViewer: one viewer of a program document as the document data drives it: refreshing its
// editor window, redrawing its mark margin and noting a class-structure change for the next idle pass.
// The viewer component with its window implements these; until it exists no viewer is made.
#pragma once

#include <cstdint>

#include "model/com_object.h"

class CNEPrgDocData;
class IComViewerOwner;
class wxWindow;

class CComNEDocViewer : public CComObject {
public:
    static const CComTypeId& ClassIdentity() {
        static constexpr CComTypeId identity = MakeComTypeId("CComNEDocViewer");
        return identity;
    }
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override {
        return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
    }

    // Lays the rows out again and repaints; options as the editor window takes them.
    virtual void RefreshView(int options, bool keepCaret) = 0;
    // Repaints the strip of the client area from the left edge to x = width, without erasing.
    virtual void InvalidateMarkMargin(int width) = 0;
    // Sets the window's structure-moved flag and its caret-move tick, so its next idle pass updates the
    // navigation bar and what depends on the class structure.
    virtual void NoteClassStructureChanged(std::uint64_t tick) = 0;
};

// A new viewer of the document in the parent window, with one reference for the caller; null when the
// window cannot be made (the viewer component is not built yet: always null).
CComNEDocViewer* CreateNEDocViewer(CNEPrgDocData& data, wxWindow* parent, IComViewerOwner* owner);
