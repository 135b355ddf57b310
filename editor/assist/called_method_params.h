// What a call statement calls, as the parameter-name tips need it: a built-in command's operand records
// or the parameters the call's arguments meet in order (without a static method's first parameter when
// the object it is called on supplies it), and whether the last one may repeat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KEYWORD_INFO;
class CPrgDocDataGroup;
class CPrgElement;

struct CalledMethodParams {
    const KEYWORD_INFO* keyword = nullptr;       // a built-in command, else null
    std::vector<const CPrgElement*> parameters;  // never null
    bool extensible = false;
};

// The text a call's callee is read from: the operands of the "." statement the statement stands in
// (a cast operand by its text, a call operand with "()"), or the statement's own name with "()"; position
// gets the index of the last character of the statement's own name. False when a quote before it stays
// open.
bool BuildCallChainText(const CPrgElement& statement, std::u16string& text, std::int64_t& position);

// False when the statement calls nothing known.
bool GetCalledMethodParams(CPrgElement& statement, const CPrgDocDataGroup* group, CalledMethodParams& out);
