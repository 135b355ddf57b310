// A pipe the debugged program writes to (its console or its debug lines), read as UTF-8 text without
// waiting and handed on in whole lines.
#pragma once

#include <functional>
#include <string_view>

#include "base/wstring.h"
#include "port/process.h"
#include "system/child_process.h"

class CDebuggeeOutputPipe {
public:
    // Takes the pipe's read end.
    explicit CDebuggeeOutputPipe(int readFd);
    CDebuggeeOutputPipe(const CDebuggeeOutputPipe&) = delete;
    CDebuggeeOutputPipe& operator=(const CDebuggeeOutputPipe&) = delete;

    // The descriptor to wait on; -1 once every writer has closed the pipe (it would wake every wait).
    int GetWaitFd() const { return m_reader.IsAtEnd() ? -1 : m_reader.GetFd(); }

    // Reads what the pipe holds now and passes each whole line on, without its line end ("\n" or
    // "\r\n"). With finish the unended last line follows as well.
    void ReadLines(const std::function<void(std::u16string_view line)>& take, bool finish);

private:
    CPipeReader m_reader;
    CapturedPipe m_captured;
    CWString m_text;  // what has arrived and not been passed on yet
};
