// Copying the members of a template base class into a template implementation class: the ids the
// copies take, and the replacement types of a template implementation class.
#pragma once

#include <cstdint>

#include "model/compile/compiling_data.h"

class CPrgCompileContext;
class CPrgElement;

// What the element copier hands to TemplateCopyCallback for one copy.
struct TEMPLATE_COPY_CONTEXT {
    CPrgCompileContext* context;
    CPrgElement* implementation;
    CPrgElement* templateBase;
    std::uint64_t copyNumber;  // 1 to 65535, the top 16 bits of the copies' ids
};

// Asked for an id (element null), answers the copy number shifted to the top 16 bits over the low 48
// bits of the source id; asked after a copy was read, sets it up (CPrgCompileContext::SetUpCopiedElement).
bool TemplateCopyCallback(CPrgElement* element, std::uint64_t sourceId, std::uint64_t* newId,
                          void* copyContext);

// The replacement of template type number (1 to 8) in the class's list; null when the list is shorter.
const TEMPLATE_REPLACEMENT* GetTemplateReplacement(const CPrgElementCompilingData* data, int number);
