// How a platform compiler hands a build message to the IDE's queue: located at the document of its
// element (the element the compiled one came from, when it has one) and at the row of the nearest
// element that shows a source line; without a document of the build the message has no place.
#pragma once

#include <cstdint>

#include "model/compile/compiling_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/owner_interfaces.h"

inline void QueueLocatedCompileMessage(ICompileCallerHelp& caller, const CPrgDocDataGroup* documents,
                                       CPrgElement* element, int kind, const WCHAR* text) {
    if (element)
        if (const CPrgElementCompilingData* data = element->GetCompilingData(); data && data->sourceElement)
            element = data->sourceElement;
    const CPrgDocDataGroupEntry* entry =
        element && documents ? documents->FindEntryByDocData(element->GetDocument()) : nullptr;
    if (!entry) {
        caller.QueueCompileMessage(kEmptyText, kind, text, 0, 0, 0);
        return;
    }
    const CPrgElement* located = element->FindNearestWithSourceLine();
    if (!located) located = element;
    caller.QueueCompileMessage(entry->path, kind, text, located->GetOrdinal(), located->GetTextFormLine(),
                               static_cast<std::int64_t>(located->GetId()));
}
