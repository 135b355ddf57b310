// What a print of the program editor is made of: the print dialog's choice, the job it becomes, the
// progress that may cancel it, and the row arithmetic of printing and copying rows as an image.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"
#include "editor/view/view_selection.h"

class CPrgDocData;

// What the print dialog chose.
struct NEPrintChoice {
    bool selection = false;  // the selection's rows, else all rows
    bool pageRange = false;  // pages fromPage to toPage, else all
    std::int32_t fromPage = 1, toPage = 1;
    std::int32_t copies = 1;
    bool toFile = false;
    std::u16string outputPath;  // the file printed to, chosen after the dialog
};

// Rows [firstRow, endRow) on pages firstPage to lastPage (1-based, inclusive), copies times.
struct NEPrintJob {
    std::int64_t firstRow = 0, endRow = 0;
    std::int32_t firstPage = 0, lastPage = INT32_MAX;
    std::int32_t copies = 1;
};

// The progress dialog of one print: shows the copy and page being printed and lets the user cancel.
class INEPrintProgress {
public:
    virtual ~INEPrintProgress() = default;
    // Shows copy (0-based) and page and lets waiting events run; false once the print is cancelled.
    virtual bool UpdateProgress(std::int32_t copy, std::int32_t page) = 0;
};

// The rows the selection covers, both inclusive (a caret above the anchor leaves its own row out unless
// whole rows are selected).
void GetSelectionRowRange(const ViewSelection& selection, std::int64_t& first, std::int64_t& last);
// The row in the copy of source: 0 for a row <= 0, the copy's row count for a row at or past the source's
// row count, -1 when the row's element is not in the copy.
std::int64_t MapRowToCopy(std::int64_t row, const CPrgDocData& source, const CPrgDocData& copy);
// The print file a document file proposes: its name without folder cut at its first ".", with ".prn".
std::u16string ProposePrintFileName(const WCHAR* documentPath);
