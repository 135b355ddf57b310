// Reporting a numbered compile message: the catalogue text formatted with the finding's arguments and
// delivered, with the message's kind, on the element the user wrote, through the back end's helper.
#pragma once

#include <cstdint>

#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "port/wide_format.h"

class CPrgCompileContext;
class CPrgElement;

// The element a message about this element names: the user's element it was made from, else itself.
CPrgElement* GetReportElement(CPrgElement* element);

// Formats message id with the arguments and hands it to the compile helper; a message 9 or above on an
// element marks the element's document as having problems. Returns the helper's answer.
std::int64_t ReportCompileMessageV(CPrgCompileContext& context, CPrgElement* element, int id,
                                   FormatArgs args);

template <typename... A>
std::int64_t ReportCompileMessage(CPrgCompileContext& context, CPrgElement* element, int id,
                                  const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return ReportCompileMessageV(context, element, id, FormatArgs(list, sizeof...(A)));
}
