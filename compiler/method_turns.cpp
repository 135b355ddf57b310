// Declaration steps 18 to 21 a method at a time in a program without embedded methods: a method's
// statements compiled, its static accesses qualified and, without lines of target code, its referenced
// marks given and its body rules checked, while its body is still in the cache. The qualifying reads of
// other methods only their declarations, which compiling statements leaves as they are; an embedded
// method's call is expanded from its compiled body and its placement checked against every compiled
// statement, so with one in the program the steps walk apart. The messages come in the order of separate
// walks: a message of the qualifying first has every method after the one in turn compiled, and one of
// the body rules first has every method after it compiled and qualified (document_turns.h).
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/element_helpers.h"
#include "model/prg_element.h"

namespace {

using MethodStep = void (CPrgCompileContext::*)(CPrgElement* method);

int MethodTurnCallback(CPrgCompileContext& context, CPrgElement* method, CPrgElementCompilingData*, std::int64_t,
                       std::int64_t*, void*, void*) {
    context.TakeMethodTurn(method);
    return kWalkSkipChildren;
}

// The methods the walk meets after the one in turn are given the step.
int LaterMethodCallback(CPrgCompileContext& context, CPrgElement* method, CPrgElementCompilingData*,
                        std::int64_t, std::int64_t*, void* after, void* step) {
    bool& isAfter = *static_cast<bool*>(after);
    if (isAfter)
        (context.*(*static_cast<const MethodStep*>(step)))(method);
    else
        isAfter = method == context.methodTurn.current;
    return kWalkSkipChildren;
}

// Whether the body rules change the method where statements of other methods read it: an event
// definition loses its body, an event receiver that fails its checks its type, and a return-type
// parameter gives the method its type.
bool RulesChangeWhatCallsRead(const CPrgElement* method) {
    const int type = method->GetMethodType();
    if (type == kPrgMethodEventDefinition || type == kPrgMethodEventReceiver) return true;
    for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i) {
        const CPrgElementCompilingData* parameter = method->GetGroup0ElementAt(i)->GetCompilingData();
        if (parameter && parameter->Declaration().returnTypePosition != -1) return true;
    }
    return false;
}

}  // namespace

bool CPrgCompileContext::CompileAndRewriteStatements() {
    if (HasEmbeddedMethod(*documents, false)) return false;
    methodTurn.withBodyRules = embeddedCodeLinesMade == 0;
    turns.finishFirst = [this] {
        if (methodTurn.checkingRules)
            FinishStatementsAfterCurrent();
        else
            CompileMethodsAfterCurrent();
    };
    walker.ForEachElement(kPrgKindMethod, 0, &MethodTurnCallback, nullptr, nullptr);
    bodyRulesCheckedInTurn = methodTurn.withBodyRules;
    turns = {};
    methodTurn = {};
    return true;
}

void CPrgCompileContext::TakeMethodTurn(CPrgElement* method) {
    if (!methodTurn.restRewritten) {
        if (!methodTurn.restCompiled) CompileMethodStatements(method);
        methodTurn.current = method;
        turns.catchMessage = !methodTurn.restCompiled;
        RewriteMethodBody(method, false);
        turns.catchMessage = false;
        if (methodTurn.withBodyRules) MarkBodyReferences(method);
    }
    // After an abort the steps stop at step 18, as when they walk apart.
    if (!methodTurn.withBodyRules || IsAborted()) return;
    if (!methodTurn.restRewritten && RulesChangeWhatCallsRead(method)) FinishStatementsAfterCurrent();
    methodTurn.checkingRules = true;
    turns.catchMessage = !methodTurn.restRewritten;
    CheckMethodBodyRules(method);
    turns.catchMessage = false;
    methodTurn.checkingRules = false;
}

void CPrgCompileContext::ForEachMethodAfterCurrent(MethodStep step) {
    bool after = false;
    walker.ForEachElement(kPrgKindMethod, 0, &LaterMethodCallback, &after, &step);
}

void CPrgCompileContext::CompileMethodsAfterCurrent() {
    ForEachMethodAfterCurrent(&CPrgCompileContext::CompileMethodStatements);
    methodTurn.restCompiled = true;
}

void CPrgCompileContext::QualifyAndMarkBody(CPrgElement* method) {
    RewriteMethodBody(method, false);
    MarkBodyReferences(method);
}

void CPrgCompileContext::FinishStatementsAfterCurrent() {
    if (!methodTurn.restCompiled) CompileMethodsAfterCurrent();
    ForEachMethodAfterCurrent(&CPrgCompileContext::QualifyAndMarkBody);
    methodTurn.restRewritten = true;
}
