// Letting go of the compile records of method bodies once a back end has written their target code.
#pragma once

class CPrgElement;

// Frees the compile records of every element in the body of each method of the class: statements, their
// operands and the body's local declarations, which nothing reads once the class's target code is
// written. The class, its members and the methods' parameters keep theirs (code elsewhere reads them),
// as do the bodies of embedded methods (expanded where they are called) and elements made from another
// element (messages about them name that one).
void ReleaseMethodBodyRecords(CPrgElement* cls);
