// The call or assignment the caret stands in on a statement line, and the method, property or keyword
// it names, resolved exactly (one match, names equal) over the project's documents.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/assist/completion_items.h"
#include "editor/assist/element_tip_text.h"
#include "editor/assist/member_chain_resolver.h"

class CPrgDocDataGroup;
class CPrgElement;

struct CallPosition {
    std::int64_t opener = -1;   // the unmatched '(' or the '=' of an assignment
    std::int64_t commas = 0;    // arguments before the caret's
    bool assignment = false;
};

// False when the caret lies outside the text or in a string, or in no call.
bool FindCallPosition(std::u16string_view text, std::int64_t caret, CallPosition& out);

// The expression whose name ends at position (or just before it) resolved to exactly one match; noDot
// tells that no '.' stands before that name.
bool ResolveCalleeExpression(std::u16string_view text, std::int64_t position, CPrgElement* context, int contextKind,
                             const CPrgDocDataGroup* group, const KeywordAvailability& keywords, ChainMatch& out,
                             bool* noDot);

// The same as a description: an element (with its static access) or a keyword.
bool ResolveCallee(std::u16string_view text, std::int64_t position, CPrgElement* context, int contextKind,
                   const CPrgDocDataGroup* group, const KeywordAvailability& keywords, ElementDescription& out,
                   bool* noDot);
