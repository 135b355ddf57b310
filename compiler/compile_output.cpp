// The compile output record and its debug-information object.
#include "compiler/compile_output.h"

#include "compiler/debug_info_object.h"

// Holds one counted reference to the debug-information object from construction to destruction;
// Reset trades it for a new object, so other holders keep the old one.
CCompileOutput::CCompileOutput() : debugInfo(new CPrgGroupDebugInfoObject) {}

CCompileOutput::~CCompileOutput() {
    if (debugInfo) debugInfo->Release();
}

void CCompileOutput::Reset() {
    startupClass = nullptr;
    startupMethod = nullptr;
    defaultBaseClass = nullptr;
    if (debugInfo) debugInfo->Release();
    debugInfo = new CPrgGroupDebugInfoObject;
}
