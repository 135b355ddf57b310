// The root of the component protocol: every interface an object offers is reached through its
// IInterfaceQuerier by the interface's identity record.
#pragma once

#include "base/com_type_id.h"

// Empty marker base of every interface offered by identifier.
class IComInterfaceBase {};

class IInterfaceQuerier {
public:
    // The asked interface, or null when the object does not offer it.
    virtual IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) = 0;

protected:
    ~IInterfaceQuerier() = default;
};
