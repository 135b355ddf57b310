// CCompileOutput: what a compile hands to the back end: the startup class and method, the default base
// class and the compile's debug-information object. The back end owns it and resets it before every
// compile, so that each compile fills a fresh debug-information object.
#pragma once

class CPrgElement;
class CPrgGroupDebugInfoObject;

class CCompileOutput {
public:
    // No elements and a new, empty debug-information object.
    CCompileOutput();
    ~CCompileOutput();
    CCompileOutput(const CCompileOutput&) = delete;
    CCompileOutput& operator=(const CCompileOutput&) = delete;

    // The elements cleared; the debug-information object released (others that hold it keep it) and
    // replaced by a new, empty one.
    void Reset();

    CPrgElement* startupClass = nullptr;
    CPrgElement* startupMethod = nullptr;
    CPrgElement* defaultBaseClass = nullptr;
    CPrgGroupDebugInfoObject* debugInfo = nullptr;  // counted reference
};
