// What the settings grid's items compute without the toolkit: the item class a record gets, the texts of
// numbers and choices, the numbering of integer choices, file filters and the "path {extra}" texts of
// file and folder items with their relative form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/editing_prop_table.h"
#include "base/wstring.h"

enum class PropGridItemClass {
    kNone,
    kInt,
    kDouble,
    kIntensity,
    kBool,
    kText,
    kFont,
    kPickInt,
    kPickText,
    kFileName,
    kPathName,
    kColour
};

// The item class of a record's value kind and editor kind; kNone for a value kind the grid cannot show.
PropGridItemClass ChoosePropGridItemClass(const EDITING_PROP_ITEM& record);

// "%.15G" of a real, "0" within 1e-6 of zero.
const WCHAR* FormatRealItemText(double value, CWString& out);
// A typed number: blanks around it are allowed, nothing else after it. False for anything else.
bool ParseRealItemText(const WCHAR* text, double& value);
bool ParseIntItemText(const WCHAR* text, std::int32_t& value);
// 0 ... 1.
double ClampIntensity(double value);

// The choice texts of a list (texts one after another, each zero-terminated, ended by an empty text).
std::vector<std::u16string> SplitChoiceList(const WCHAR* list);
// The shown choices of an integer pick list: "%d. %s" with numbers from 0, or from -1.
std::vector<std::u16string> NumberIntChoices(const std::vector<std::u16string>& texts, bool fromMinusOne);
// The position a value shows in a list of count choices (clamped); -1 for none.
int PickIntPosition(std::int64_t value, bool fromMinusOne, int count);
// The value of a position; a position of -1 (a text found nowhere) gives the first choice's number.
std::int32_t PickIntValue(int position, bool fromMinusOne);
// The position after the one of text, wrapping; 0 when text is none of them; -1 for no choices.
int NextChoicePosition(const std::vector<std::u16string>& choices, const WCHAR* text);

// A file item's filter: the record's choices when they hold an even number of '|' and end in '|',
// otherwise empty; then the entry that every filter ends with.
const WCHAR* BuildFileItemFilter(const WCHAR* choices, const WCHAR* lastEntry, CWString& out);
// File items of editor kinds 9, 10 and folder items of kind 12 store paths relative to a base folder
// when there is one.
bool IsRelativePathItem(std::int32_t editorKind, const WCHAR* baseFolder);

// The path of a "path {extra}" item text and the text of its brace group (empty without one).
void SplitPathItemText(const WCHAR* text, CWString& path, CWString& extra);
// Where a file or folder dialog starts: the path, made absolute against the base in relative mode.
const WCHAR* PathItemStart(const WCHAR* path, const WCHAR* baseFolder, bool relative, CWString& out);
// The item text after a dialog chose a path: false when it is the start path (case ignored); otherwise
// out is the chosen path (relative to the base in relative mode) with " {extra}" when extra is not empty.
bool PathItemTextAfterPick(const WCHAR* chosen, const WCHAR* start, const WCHAR* baseFolder, bool relative,
                           const WCHAR* extra, CWString& out);
