// CFdWatch: calls a function on the user-interface thread whenever a descriptor has something to read
// (a listening socket a peer connects to), from every event loop of the toolkit, modal ones included;
// nothing polls while nothing arrives.
#pragma once

#include <functional>
#include <memory>

class wxEventLoopSource;

class CFdWatch {
public:
    CFdWatch();
    ~CFdWatch();
    CFdWatch(const CFdWatch&) = delete;
    CFdWatch& operator=(const CFdWatch&) = delete;

    // Watches the descriptor (the watch before is dropped); false when the toolkit cannot watch it.
    bool Watch(int fd, std::function<void()> onReadable);
    // Stops watching, also from the watch's own function; the descriptor itself is left open.
    void Stop();

private:
    class CHandler;
    std::unique_ptr<CHandler> m_handler;
    std::unique_ptr<wxEventLoopSource> m_source;
};
