// The editor window's document modifier: the platform plug-ins' bracket of changes that becomes one
// undo group with one refresh of the views.
#pragma once

#include <cstdint>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/view/view_selection.h"
#include "plugin_api/ne_doc_modifier.h"

class CNEPrgViewerWnd;

// What BeginModify hands out and EndModify takes back.
struct NEModifyState {
    std::int64_t undoMark;    // the pending undo buffer's size right after the group opened
    ViewSelection selection;  // the view's selection then
    ElementPos caret;         // the caret then, as an element position
};
static_assert(sizeof(NEModifyState) == 104);

class CNEDocModifier : public IComNEDocModifier {
public:
    explicit CNEDocModifier(CNEPrgViewerWnd& view) : m_view(view) {}

    CPrgElement* FindElementById(std::uint64_t id) override;
    bool BeginModify(CMMem* state) override;
    void EndModify(const CMMem* state, bool restoreCaret) override;
    CPrgElement* InsertNewElement(CPrgElement* element, int kind) override;
    bool AddElement(const WCHAR* name, CPrgElement* object, CPrgElement* templateElement, CPrgElement* cls) override;
    bool DeleteElement(CPrgElement* element) override;
    bool MoveElement(CPrgElement* element, CPrgElement* parent, std::int64_t index) override;
    void SaveElementState(CPrgElement* element, CMMem* buffer) override;
    void Reserved8() override {}
    void RestoreElementState(CPrgElement* element, CMMem* snapshot) override;

private:
    // A bracket is open: this modifier opened the document's undo group and it is still open.
    bool IsOpen() const;

    CNEPrgViewerWnd& m_view;
    bool m_open = false;
};
