// The document-information services program documents hand work to: interface and element
// descriptions, the class list, remarks and help pages. They are not built yet; each gives the answer
// for "nothing there" (false or an empty result).
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "base/wstring.h"

class CPrgDocData;
class IGetDocItemHtmlHelper;

// Appends the class records of the top group.
void CollectClassList(CPrgDocData& data, CMMem& buffer, std::int64_t flags);
bool BuildInterfaceDescription(CPrgDocData& data, CMMem& buffer, std::int64_t options);
bool BuildElementDescription(CPrgDocData& data, std::int64_t elementId, CWString& text, std::int64_t options);
bool BuildElementHtmlDoc(CPrgDocData& data, IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                         CWString& html);
bool FindElementRemarkById(CPrgDocData& data, std::int64_t elementId, CWString& remark);
