// The root view helpers.
#include "ide/documents/base_view_helper.h"

// Answers kind tests by comparing type ids. A helper matches its own class id first and otherwise
// passes the id to its base, so a CDummyViewHelper also passes as a CBaseViewHelper; a null id
// matches nothing.
const CComTypeId& CBaseViewHelper::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CBaseViewHelper");
    return identity;
}

bool CBaseViewHelper::IsKindOf(const CComTypeId* id) const { return id && IsSameComTypeId(*id, ClassIdentity()); }

const CComTypeId& CDummyViewHelper::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CDummyViewHelper");
    return identity;
}

bool CDummyViewHelper::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CBaseViewHelper::IsKindOf(id));
}
