// Two front-end steps that read no other document's state of each other, taken a document at a time:
// the first step on a document, then the second while that document is still in the cache. Every
// message of the first step comes before the first message of the second, as when each step walks the
// whole program in turn: that message has the first step take the documents it has not reached yet.
#pragma once

#include <cstdint>

class CPrgCompileContext;

// A step of the front end on the document at that index.
using DocumentStep = void (CPrgCompileContext::*)(std::int64_t index);

// Where the first of two steps taken in turn stands.
struct CDocumentTurns {
    DocumentStep first = nullptr;
    std::int64_t done = 0;      // documents the first step has taken
    bool catchMessage = false;  // the second step runs: its next message lets the first step finish first
};

void RunStepsInTurn(CPrgCompileContext& context, DocumentStep first, DocumentStep second);
// Before a message: the first step over the documents it has not reached, when the second step speaks.
void FinishFirstStepBeforeMessage(CPrgCompileContext& context);
