// Where an output line leads: a line that begins with "<path>,12:" opens that document at line 12,
// a line whose record names a document (and maybe an element) goes there, and a line that names a
// file in double quotes shows that file's folder. Query mode only says whether the line can act.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"

class CComObject;
class IFrameDocumentSource;
struct CEditLogRecord;

// Bit of COutputLineTarget::flags: the line names a file in double quotes.
inline constexpr std::uint64_t kOutputLineNamesFile = 1;

// What an output line carries besides its text.
struct COutputLineTarget {
    std::int64_t elementId = 0;
    CComObject* document = nullptr;
    std::uint64_t flags = 0;
};
COutputLineTarget ReadOutputLineTarget(const CEditLogRecord* record);
void WriteOutputLineTarget(const COutputLineTarget& target, CEditLogRecord& record);

// The path between "<" and the first ">" (at least one character) and the line number after ">,":
// blanks skipped, then decimal digits that count only when followed by the end, a blank, "," or ":".
// False when the text does not begin with "<" or has no such path.
bool ParseOutputLinePath(const WCHAR* text, std::u16string& path, std::int64_t& line);

// Shows the folder that holds a file: the desktop's file manager selects it when it can, else the
// folder is opened; the file itself is never opened.
class IFolderShower {
public:
    virtual void ShowInFolder(const WCHAR* path) = 0;

protected:
    ~IFolderShower() = default;
};

// True when the line is actionable (query) or was acted on.
bool HandleOutputLine(const COutputLineTarget& target, const WCHAR* text, bool query,
                      IFrameDocumentSource& documents, IFolderShower& folders);
