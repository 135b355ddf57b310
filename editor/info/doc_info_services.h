// The document-information services program documents hand work to: component program data, the
// outline, interface and element descriptions, the class list, remarks and help pages. They are not
// built yet; each gives the answer for "nothing there" (false, an empty result, or the failure text).
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "base/wstring.h"

class CPrgDocData;
class IGetDocItemHtmlHelper;

// The component program data of one document into buffer; with a null buffer only whether it can be
// made. False: nothing was made.
bool GenerateComponentData(CPrgDocData& data, CMMem* buffer);
// The component program of several documents merged: an error text, or null on success.
const WCHAR* MergeGenerateComponentData(CPrgDocData* const* documents, std::int64_t count, CMMem& buffer);
// Appends the class records of the top group.
void CollectClassList(CPrgDocData& data, CMMem& buffer, std::int64_t flags);
bool BuildInterfaceDescription(CPrgDocData& data, CMMem& buffer, std::int64_t options);
bool BuildElementDescription(CPrgDocData& data, std::int64_t elementId, CWString& text, std::int64_t options);
bool BuildElementHtmlDoc(CPrgDocData& data, IGetDocItemHtmlHelper* helper, std::int64_t elementId,
                         CWString& html);
bool FindElementRemarkById(CPrgDocData& data, std::int64_t elementId, CWString& remark);
