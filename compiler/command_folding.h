// Folding of command statements: constant conditions, loops that never run, statements after a jump,
// 取反 and the bit commands over immediates. Each answers 1 to go on and 0 when the node failed.
#pragma once

class CPrgCompileContext;
class CPrgElement;

// 判断循环, 如果 or 否则 whose condition is a 逻辑型 immediate.
int FoldConstantCondition(CPrgCompileContext& context, CPrgElement* statement, int id);
// A 循环 whose start, target and step are integer immediates and that cannot run is removed; a step
// that is no integer immediate (221) or 0 (222) fails.
int FoldLoop(CPrgCompileContext& context, CPrgElement* statement);
// The statements after a jump in its block go, and outward while the block belongs to an empty statement.
void RemoveStatementsAfterJump(CPrgElement* statement);
int FoldNot(CPrgCompileContext& context, CPrgElement* node);
// 位取反 to 位右移: the node's type, and the value when the operands are integer immediates.
int FoldBitCommand(CPrgCompileContext& context, CPrgElement* node, int id);
