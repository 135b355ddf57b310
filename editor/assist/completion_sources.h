// The sources of the completion list: keywords of the language, the classes of a document, the common
// name words of name cells, the members an attribute-name path reaches, and the candidates of an
// expression (a member chain resolved over the project's documents).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/assist/completion_items.h"
#include "editor/assist/member_chain_resolver.h"

class CInputMethodComparator;
class CPrgDocDataGroup;
class CPrgElement;
class CPrgElementGroup;

// The words offered in name cells.
const std::vector<std::u16string>& CommonNameWords();

// Keywords first to last (table indexes) that the project offers and the typed text matches, by their
// Chinese name with score or else (unless noEnglish) their English word without score.
void AddMatchingKeywords(int first, int last, CompletionItems& items, CInputMethodComparator& comparator,
                         const KeywordAvailability& keywords, std::int64_t image, bool noEnglish);

// Class category filters of AddMatchingClasses.
enum ClassCategoryFilter : int { kAnyClassCategory = 0, kConstantClassCategories = 1, kNonConstantClasses = 2 };

// The document's matching classes that are public or of the package seen from (may be null); the number
// added.
std::size_t AddMatchingClasses(CInputMethodComparator& comparator, const CPrgElementGroup& documentTop,
                               const CPrgElement* seenFrom, int categoryFilter, CompletionItems& items);

// Members along an attribute-name path from the class: property setters, property variables and
// class-typed property getters on the last segment; earlier segments lead through class-typed property
// variables and getters. False when the limit was hit.
bool AddMemberPathCandidates(CPrgElement* cls, const std::vector<std::u16string>& segments,
                             const CPrgDocDataGroup& group, CInputMethodComparator& comparator,
                             CompletionItems& items);

// The items for an expression typed in a statement line (context kind 8), a value cell (2) or an
// attribute value (5).
void CollectExpressionCandidates(const std::u16string& text, CPrgElement* context, int contextKind,
                                 const CPrgDocDataGroup* group, CInputMethodComparator& comparator,
                                 const KeywordAvailability& keywords, CompletionItems& items);
