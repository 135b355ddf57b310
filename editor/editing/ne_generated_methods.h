// Methods the editor writes into a class for the user: overrides of a base class's virtual methods and
// receivers of the events an object's class defines, requested by the method adder, the member popups
// and the layout designers.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CPrgElement;

// What the method generator builds: an override of sourceMethod (eventSourceClass null) or a receiver
// of the event sourceMethod that objects of eventSourceClass raise.
struct NEOverrideRequest {
    CPrgElement* targetClass = nullptr;       // receives the method
    int copyDescriptions = 0;                 // non-zero: remarks and descriptions copied and written
    CPrgElement* sourceMethod = nullptr;      // the virtual method or the event definition
    CPrgElement* eventSourceClass = nullptr;  // null for an override
    const WCHAR* sourceObjectName = nullptr;  // the object whose events are received; may be empty
    CPrgElement* existingMethod = nullptr;    // set: nothing is built, the method is revealed
    bool reveal = false;
};

// The first statement of the method's body (each statement's block entered before the next statement)
// whose text names the name: an occurrence counts when no "." stands right before or after it and it
// is not part of a longer name.
CPrgElement* FindStatementMentioning(const CPrgElement& method, const WCHAR* name, std::int64_t length);
