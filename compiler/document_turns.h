// Two front-end steps that read nothing of each other's work on other parts of the program, taken a part
// at a time: the first step on a document (or a method), then the second while that part is still in
// the cache. Every message of the first step comes before the first message of the second, as when each
// step walks the whole program in turn: that message first has the first step take what it has not
// reached yet.
#pragma once

#include <cstdint>
#include <functional>

class CPrgCompileContext;

// A step of the front end on the document at that index.
using DocumentStep = void (CPrgCompileContext::*)(std::int64_t index);

// Where the first of two steps taken in turn stands.
struct CStepTurns {
    std::function<void()> finishFirst;  // the first step over everything it has not reached yet
    bool catchMessage = false;          // the second step runs and the first has not finished
};

// The two steps a document at a time.
void RunStepsInTurn(CPrgCompileContext& context, DocumentStep first, DocumentStep second);
// Before a message: the first step finished, when the second step speaks before it has.
void FinishFirstStepBeforeMessage(CPrgCompileContext& context);
