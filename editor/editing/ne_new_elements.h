// New elements made by the insert commands: where a new line, class, constant, variable, parameter or
// method goes for the caret's element.
#pragma once

#include <cstdint>

class CNEPrgViewerWnd;
class CPrgElement;
class CPrgElementGroup;

// Insertion kinds.
enum NEInsertionKind : int {
    kInsertLineBefore = 0,
    kInsertLineAfter = 1,
    kInsertClass = 2,
    kInsertConstant = 3,
    kInsertVariable = 4,
    kInsertParameter = 5,
    kInsertMethod = 6,
    kInsertClassAtEnd = 8,
    kInsertConstantAtEnd = 9,
    kInsertVariableAtEnd = 10,
    kInsertParameterAtEnd = 11,
    kInsertMethodAtEnd = 12,
    kInsertLocalConstantOnTop = 13,
    kInsertLocalVariableOnTop = 14,
};

// The index after the last element of the kind among the group's leading constants and variables; when
// none has the kind, the index of the first element that is neither (0 when all are).
std::int64_t IndexAfterLeadingLocals(const CPrgElementGroup& group, int kind);
// The global setting that puts new local constants and variables among the leading ones.
bool LocalDeclarationsOnTop();
// The insertion at the caret's row as one edit; the new element or null.
CPrgElement* InsertNewElementWithUndo(CNEPrgViewerWnd& view, int insertionKind);
