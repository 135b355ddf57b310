// Draft statements: lines stored as typed text (or marked for parsing) that compiling turns into
// operand trees, and the statement line an operand belongs to.
#pragma once

class CPrgElement;

// A statement of kind value 4, one marked for parsing, or one with such a statement among its operands.
bool IsDraftStatement(const CPrgElement& element);
// The statement line (not an operand) that holds the statement: an operand climbs to its statement.
CPrgElement* GetStatementLine(CPrgElement* statement);
