// The rules of the cell buttons that need no window: which editor a value or an attribute gets, the
// colour byte order some project types keep, how a chosen colour is written, which file filter a
// description may give, the items of a choice list and the parts of a library editor's description lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

struct CAttrValueDescription;

// Value-editor kinds: the button's sub-kind.
enum NEValueEditorKind : int {
    kValueEditorNone = 0,
    kValueEditorText = 1,     // the value editor dialog
    kValueEditorChoices = 2,  // a list of choices
    kValueEditorDialog = 3,   // by detail type: font or library editor
    kValueEditorDropDown = 4, // by detail type: colour popup or file-name menu
};

// Value-detail types (the numbers of the detail words of the program model).
enum NEValueDetailType : int {
    kDetailNone = 0,
    kDetailColour = 1,
    kDetailColourWithTransparent = 2,
    kDetailColourWithDefault = 3,
    kDetailFileName = 4,
    kDetailSaveFileName = 5,
    kDetailFont = 6,
    kDetailFixedFont = 7,
    kDetailCustom = 8,
    kDetailCustomInteger = 9,
};

// The editor of an attribute whose name resolved to the description.
int GetAttributeEditorKindOf(const CAttrValueDescription& description);
// The editor of an element's value whose type class has the detail type and (or not) value choices.
int GetValueEditorKindOf(int detailType, bool hasChoices);

// A colour in the other byte order (red and blue exchanged, the top byte inverted); applying it twice
// gives the colour back.
std::uint32_t SwapColourByteOrder(std::uint32_t colour);
// "0" for 0, else "0x" and at least six upper-case hexadecimal digits (eight from 0x1000000 on).
const WCHAR* FormatColourValue(std::uint32_t colour, CWString& out);
// The file dialog's filter: the given one when it holds an even number of '|' and ends with '|', then
// always "所有文件 (*.*)|*.*||".
std::u16string MakeFileDialogFilter(const WCHAR* filter);
// The lines of a choices text, trimmed, empty lines dropped.
std::vector<std::u16string> SplitChoiceLines(const WCHAR* choices);

// A library editor's description lines: line 1 the library path, line 3 the export name (both needed),
// an optional line 4 an integer parameter (0 when missing).
struct LibraryEditorSpec {
    std::u16string library;
    std::u16string exportName;
    std::int64_t parameter = 0;
};
bool ParseLibraryEditorSpec(const WCHAR* editorLines, LibraryEditorSpec& out);
