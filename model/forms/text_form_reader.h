// The reader of the program text form: the errors it records while reading (message number and
// position in the text) and the report it makes of them.
#pragma once

#include <cstdint>

#include "base/ptr_array.h"
#include "base/wstring.h"

class CDeferredStatements;
class CPrgDocData;
class CPrgElementGroup;

struct LOAD_ERROR_LIST {
    CMPtrArray ids;        // message numbers of the compiler's message table
    CMPtrArray positions;  // where in the text, as pointers
    // An element of a block failed the placement check the reader makes of it once its line is read:
    // the whole tree is checked again for the report of rejected elements.
    bool misplacedInBlock = false;

    std::int64_t GetCount() const { return ids.GetCount(); }
    int GetId(std::int64_t index) const { return static_cast<int>(ids.GetValueAt(index)); }
    const WCHAR* GetPosition(std::int64_t index) const {
        return static_cast<const WCHAR*>(positions.GetAt(index));
    }
};

void AddLoadError(LOAD_ERROR_LIST& errors, int id, const WCHAR* position);

// Reads lines into the group until a "}" that closes it (true) or the end of the text (false),
// recording errors; nested groups are read by nested calls. The statements of methods and blocks wait
// in deferred with their texts, for ParseDeferredStatements once the whole text is read.
bool ReadTextFormLines(CPrgElementGroup& group, const WCHAR*& cursor, const WCHAR* textEnd,
                       LOAD_ERROR_LIST& errors, std::int64_t& lineCounter, CDeferredStatements& deferred);
// The structure check of the elements a reader placed in the group, with the collapsed-run flags of the
// group fixed: each element and its child group 0 are checked, while its child group 1 is a block whose
// elements the reader checked as it read them. With those checks, this over the top group is
// CPrgElementGroup::CheckElementsAndFixRunFlags without a report.
bool CheckReadGroup(CPrgElementGroup& group, bool topLevel);
// Reads the header line and, when it is valid (*outRecognised becomes 1), the elements of the top-level
// group of doc from the zero-terminated text, as ReadTextFormLines does.
void ParseSourceTextDocument(CPrgDocData& doc, const WCHAR* text, LOAD_ERROR_LIST& errors, int* outRecognised,
                             CDeferredStatements& deferred);
// Appends one report line per error: its line number, the message text and the text from the error's
// position to the end of its line (cut at 100 characters).
void FormatLoadErrorList(const WCHAR* text, const LOAD_ERROR_LIST& errors, CWString& reportOut);
// Reads a piece of program text into the cleared document: the header line may be missing, no package
// is added and the structure check is the relaxed one that admits fragments at the top level. On
// failure reportOut (when given) holds the report as the whole-document reader makes it.
bool ReadProgramTextFragment(CPrgDocData& doc, const WCHAR* text, CWString* reportOut);
