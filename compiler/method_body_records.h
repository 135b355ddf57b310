// Letting go of the compile records of method bodies once a back end has written their target code.
#pragma once

class CPrgElement;

// Frees the compile records of every element in the method's body: statements, their operands and the
// body's local declarations, which nothing reads once the method's target code is written (no other
// method's code reads them), so they go while the body is still in the cache. The method and its
// parameters keep theirs (code elsewhere reads them), as do the bodies of embedded methods (expanded
// where they are called) and elements made from another element (messages about them name that one).
void ReleaseMethodBodyRecords(CPrgElement* method);
