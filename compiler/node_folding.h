// Folding of operator and command nodes whose operands are immediates, shared by the operator and the
// command compilers. Each answers 1 when the node may go on (folded or left as it is) and 0 when it
// failed with a message.
#pragma once

class CPrgCompileContext;
class CPrgElement;

// "$取负数" of an immediate numeric operand.
int FoldNegation(CPrgCompileContext& context, CPrgElement* node);
// "*", "/", "%", "+", "-" over immediates, the result of the basic type given (9: texts joined).
int FoldArithmetic(CPrgCompileContext& context, CPrgElement* node, int op, int resultType);
// An immediate number becomes the text literal of its value: a character literal its character, any
// other number its folded literal text ("0x10" gives "16"). 0 with message 194 when it does not parse.
int ConvertImmediateToText(CPrgCompileContext& context, CPrgElement* node);
// "<=" to ">", "==", "!=" of two numeric or two boolean immediates.
int FoldComparison(CPrgCompileContext& context, CPrgElement* node, int op);
// "&&" and "||": a deciding immediate decides the node; immediates alone give the neutral value.
int FoldLogic(CPrgCompileContext& context, CPrgElement* node, int op);
// The boolean value of an immediate; 0 with the text conversion failure when it is not one.
int ParseBoolImmediate(CPrgCompileContext& context, CPrgElement* node, CPrgElement* value, bool* out);
