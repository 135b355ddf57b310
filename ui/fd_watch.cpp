// The toolkit's watch of a descriptor.
#include "ui/fd_watch.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <utility>

class CFdWatch::CHandler : public wxEventLoopSourceHandler {
public:
    explicit CHandler(std::function<void()> onReadable) : m_onReadable(std::move(onReadable)) {}
    // A copy runs, so that the function may stop the watch (and with it this handler) itself.
    void OnReadWaiting() override {
        const std::function<void()> onReadable = m_onReadable;
        onReadable();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> m_onReadable;
};

CFdWatch::CFdWatch() = default;

CFdWatch::~CFdWatch() { Stop(); }

bool CFdWatch::Watch(int fd, std::function<void()> onReadable) {
    Stop();
    m_handler = std::make_unique<CHandler>(std::move(onReadable));
    m_source.reset(wxEventLoopBase::AddSourceForFD(fd, m_handler.get(), wxEVENT_SOURCE_INPUT));
    if (!m_source) m_handler.reset();
    return m_source != nullptr;
}

void CFdWatch::Stop() {
    m_source.reset();  // removes the source from the loops before the handler goes
    m_handler.reset();
}
