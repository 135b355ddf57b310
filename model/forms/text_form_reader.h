// The reader of the program text form: the errors it records while reading (message number and
// position in the text) and the report it makes of them.
#pragma once

#include <cstdint>

#include "base/ptr_array.h"
#include "base/wstring.h"

class CPrgDocData;

struct LOAD_ERROR_LIST {
    CMPtrArray ids;        // message numbers of the compiler's message table
    CMPtrArray positions;  // where in the text, as pointers

    std::int64_t GetCount() const { return ids.GetCount(); }
    int GetId(std::int64_t index) const { return static_cast<int>(ids.GetValueAt(index)); }
    const WCHAR* GetPosition(std::int64_t index) const {
        return static_cast<const WCHAR*>(positions.GetAt(index));
    }
};

void AddLoadError(LOAD_ERROR_LIST& errors, int id, const WCHAR* position);

// Reads the header line and, when it is valid (*outRecognised becomes 1), the elements of the top-level
// group of doc from the zero-terminated text.
void ParseSourceTextDocument(CPrgDocData& doc, const WCHAR* text, LOAD_ERROR_LIST& errors,
                             int* outRecognised);
// Appends one report line per error: its line number, the message text and the text from the error's
// position to the end of its line (cut at 100 characters).
void FormatLoadErrorList(const WCHAR* text, const LOAD_ERROR_LIST& errors, CWString& reportOut);
// Reads a piece of program text into the cleared document: the header line may be missing, no package
// is added and the structure check is the relaxed one that admits fragments at the top level. On
// failure reportOut (when given) holds the report as the whole-document reader makes it.
bool ReadProgramTextFragment(CPrgDocData& doc, const WCHAR* text, CWString* reportOut);
