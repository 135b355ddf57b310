// What the compiler front end attaches to elements and documents while it compiles: the records are
// the front end's; the model keeps them, destroys them with their owner and reads the few fields below.
#pragma once

#include <cstdint>

#include "base/common_base.h"

class CPrgElement;

inline constexpr int kMaxArrayDimensions = 6;

// A resolved data type: a basic type, or a class, with up to six array dimensions.
struct CDataTypeRef {
    std::int32_t basicTypeId = -1;  // -1 for a class type or none
    CPrgElement* classElement = nullptr;
    std::int64_t dimensionCount = 0;
    std::int64_t dimensions[kMaxArrayDimensions] = {};

    // The class when the type is a plain class (not an array), else null.
    CPrgElement* GetPlainClass() const { return dimensionCount <= 0 ? classElement : nullptr; }
};

// Flag bits of the element's compiling data.
inline constexpr std::uint32_t PECD_EMBEDDED_METHOD = 0x4000;          // first flag word
inline constexpr std::uint32_t PECD_INTERFACE_DECLARATION = 0x4000000;  // second flag word

class CPrgElementCompilingData : public CCommonBaseWithDestroyer {
public:
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    CDataTypeRef dataType;
    CPrgElement* baseClass = nullptr;  // of a class; null ends the chain of bases

    bool IsEmbeddedMethod() const { return (flags & PECD_EMBEDDED_METHOD) != 0; }
};

// The front end's data of one document; the model only keeps and destroys it.
class CDocCompilingData : public CCommonBaseWithDestroyer {};
