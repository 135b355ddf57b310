// Two front-end steps taken a part of the program at a time (document_turns.h).
#include "compiler/document_turns.h"

#include "compiler/compile_context.h"
#include "model/prg_doc_data_group.h"

void RunStepsInTurn(CPrgCompileContext& context, DocumentStep first, DocumentStep second) {
    const std::int64_t count = context.documents->GetCount();
    std::int64_t done = 0;  // documents the first step has taken
    context.turns.finishFirst = [&] {
        for (; done < count; ++done) (context.*first)(done);
    };
    for (std::int64_t i = 0; i < count && !context.IsAborted(); ++i) {
        if (done == i) (context.*first)(done++);
        context.turns.catchMessage = done < count;
        (context.*second)(i);
        context.turns.catchMessage = false;
    }
    context.turns = {};
}

void FinishFirstStepBeforeMessage(CPrgCompileContext& context) {
    CStepTurns& turns = context.turns;
    if (!turns.catchMessage) return;
    turns.catchMessage = false;
    turns.finishFirst();
}
