// IComNEDocModifier: how a platform plug-in's layout designer changes the program behind an open
// editor view as one undoable modification. It is asked of the view (INEDocViewer slot 0) with
// kNEDocModifierId; every change lies between BeginModify and EndModify.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CMMem;
class CPrgElement;

inline constexpr const WCHAR* kNEDocModifierId = u"IComNEDocModifierquarr_dev_test_ver_zsoft.1";

class IComNEDocModifier {
public:
    // The document's element with the id; null for id 0 or none.
    virtual CPrgElement* FindElementById(std::uint64_t id) = 0;
    // Opens the modification's undo group and writes its 104-byte state into state; false for a null
    // buffer or when the document may not be edited now.
    virtual bool BeginModify(CMMem* state) = 0;
    // Closes the group and refreshes the views (the caret back where it was when asked); ignored
    // unless state holds exactly 104 bytes.
    virtual void EndModify(const CMMem* state, bool restoreCaret) = 0;
    // A new element relative to the given one by insertion kind (0 to 14 but 7); null outside the bracket.
    virtual CPrgElement* InsertNewElement(CPrgElement* element, int kind) = 0;
    // An event handler (template: an event definition) or another member added to the class.
    virtual bool AddElement(const WCHAR* name, CPrgElement* object, CPrgElement* templateElement,
                            CPrgElement* cls) = 0;
    virtual bool DeleteElement(CPrgElement* element) = 0;
    // Moves the element into the parent's members or body (null: the top level) before the index.
    virtual bool MoveElement(CPrgElement* element, CPrgElement* parent, std::int64_t index) = 0;
    // The element's state before the caller changes it, for RestoreElementState.
    virtual void SaveElementState(CPrgElement* element, CMMem* buffer) = 0;
    virtual void Reserved8() = 0;
    // Logs one change record when the element differs from the saved state.
    virtual void RestoreElementState(CPrgElement* element, CMMem* snapshot) = 0;

protected:
    ~IComNEDocModifier() = default;
};
