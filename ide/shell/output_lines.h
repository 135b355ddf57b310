// Output messages as lines: the warning and error prefixes, the head with source, line number and tag,
// the jump mark, and where the lines go (an output window, or the console of a command-line build).
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CComObject;

// Bit of COutputLine::flags: the line was written with the "@F@" mark and can be double-clicked.
inline constexpr std::uint64_t kOutputLineJump = 1;
// What such a line says at its end in an output window.
inline constexpr WCHAR kOutputJumpHint[] = u" [双击可跳转]";

struct COutputLine {
    CWString text;
    std::int64_t value = 0;
    CComObject* document = nullptr;
    std::uint64_t flags = 0;
    bool raw = false;  // the line may begin with "<" (a source or tag head)
};

struct COutputMessage {
    CComObject* document = nullptr;
    const WCHAR* source = nullptr;
    int kind = 0;  // OutputKind
    const WCHAR* text = nullptr;
    std::int64_t line = 0;
    std::int64_t value = 0;
    const WCHAR* tag = nullptr;
};

// The lines of one message; beep is set when the text began with U+0007 (which is dropped). A null
// text gives no line.
std::vector<COutputLine> ComposeOutputLines(const COutputMessage& message, bool& beep);

// Where output lines go when the program has a window for them.
class IOutputSink {
public:
    virtual void AddOutputLine(int channel, int kind, const COutputLine& line) = 0;
    // The information sound of a text that began with U+0007.
    virtual void Beep() {}

protected:
    ~IOutputSink() = default;
};
