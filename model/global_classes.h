// The global classes ("@全局类" true) among a document's top-level elements, kept per document across
// questions: a walk over them skips the document's other classes without testing their attributes.
// A kept list holds while the document's top group keeps its change stamp (stamps are unique in the
// process, so a document made where a closed one lay never passes for it) and no attribute record
// changed anywhere (CountAttributeChanges()).
#pragma once

#include <memory>
#include <vector>

class CPrgDocData;
class CPrgElement;

// In the document's order; shared, so that a list made again for a later question leaves this one alone.
std::shared_ptr<const std::vector<CPrgElement*>> GetGlobalClasses(const CPrgDocData& data);
