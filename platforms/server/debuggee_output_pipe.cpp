// Reading the debugged program's pipes in whole lines.
#include "platforms/server/debuggee_output_pipe.h"

// Turns what a pipe delivers into whole lines: each ReadLines call appends the new text to m_text,
// passes on the ended lines and keeps the unended tail for the next call.
CDebuggeeOutputPipe::CDebuggeeOutputPipe(int readFd) : m_reader(readFd) { m_captured.pipe = &m_reader; }

void CDebuggeeOutputPipe::ReadLines(const std::function<void(std::u16string_view line)>& take, bool finish) {
    ReadPipeOutput(m_captured, kOutputUtf8, m_text, nullptr);
    if (finish) FlushPipeOutput(m_captured, kOutputUtf8, m_text);
    const std::u16string_view text(m_text.GetText(), static_cast<std::size_t>(m_text.GetLength()));
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos; start = end + 1) {
        std::u16string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        take(line);
    }
    if (finish && start < text.size()) {
        take(text.substr(start));
        start = text.size();
    }
    // The view still points into m_text, so the tail is copied out before m_text is replaced.
    if (start > 0) {
        CWString rest;
        rest.AssignN(text.data() + start, static_cast<std::int64_t>(text.size() - start));
        m_text = std::move(rest);
    }
}
