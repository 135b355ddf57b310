// Reaching interfaces by identifier: a query answers the IComInterfaceBase marker of the interface, and
// the caller converts it back to the interface. Every result is tested for null before use.
#pragma once

#include "base/com_interface.h"
#include "base/com_type_id.h"

// The interface I of what the querier offers, or null (also for a null querier).
template <class I>
I* QueryComInterface(IInterfaceQuerier* querier) {
    if (!querier) return nullptr;
    IComInterfaceBase* marker = querier->QueryInterfaceById(&I::kInterfaceId);
    return marker ? static_cast<I*>(marker) : nullptr;
}

// The answer of an object that offers the interfaces I... in that order: the marker of the first whose
// identifier matches the asked one, or null.
template <class... I, class Object>
IComInterfaceBase* AnswerComInterfaces(Object* object, const CComTypeId* id) {
    IComInterfaceBase* found = nullptr;
    if (!id) return nullptr;
    ((found = found ? found
                    : (IsSameComTypeId(*id, I::kInterfaceId)
                           ? static_cast<IComInterfaceBase*>(static_cast<I*>(object))
                           : nullptr)),
     ...);
    return found;
}
