// Two front-end steps taken a document at a time (document_turns.h).
#include "compiler/document_turns.h"

#include "compiler/compile_context.h"
#include "model/prg_doc_data_group.h"

void RunStepsInTurn(CPrgCompileContext& context, DocumentStep first, DocumentStep second) {
    CDocumentTurns& turns = context.turns;
    turns = {first, 0, false};
    const std::int64_t count = context.documents->GetCount();
    for (std::int64_t i = 0; i < count && !context.IsAborted(); ++i) {
        if (turns.done == i) (context.*first)(turns.done++);
        turns.catchMessage = turns.done < count;
        (context.*second)(i);
        turns.catchMessage = false;
    }
    turns = {};
}

void FinishFirstStepBeforeMessage(CPrgCompileContext& context) {
    CDocumentTurns& turns = context.turns;
    if (!turns.catchMessage) return;
    turns.catchMessage = false;
    for (; turns.done < context.documents->GetCount(); ++turns.done) (context.*turns.first)(turns.done);
}
