// CTipWindowList: the parameter-name popups one editor window shows beside the arguments of the
// statement at the caret. It moves them with the view's scrolling and with the owner window, and
// destroys them. The popups live in screen coordinates.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/ui_geometry.h"

// One popup of the list: its last rectangle on the screen, shown again at a new one (a popup whose
// rectangle left the editor's client area hides itself).
class CTipPopup {
public:
    virtual ~CTipPopup() = default;
    const UiRect& GetRect() const { return m_rect; }
    virtual void ShowNearRect(const UiRect& rect) { m_rect = rect; }

protected:
    UiRect m_rect;
};

class CTipWindowList {
public:
    // The owner's client-area origin on the screen, asked when the popups are placed and followed.
    void SetOwner(std::function<UiPoint()> clientOrigin) { m_clientOrigin = std::move(clientOrigin); }
    // Appends a popup placed by its maker; the list records where the owner stands now.
    void Add(std::unique_ptr<CTipPopup> popup);
    void MoveAll(std::int32_t dx, std::int32_t dy);
    // Moves every popup by as much as the owner's client origin moved since they were placed.
    void FollowOwner();
    void DestroyAll();
    std::size_t GetCount() const { return m_popups.size(); }
    const CTipPopup& GetAt(std::size_t index) const { return *m_popups[index]; }

private:
    std::vector<std::unique_ptr<CTipPopup>> m_popups;
    std::function<UiPoint()> m_clientOrigin;
    UiPoint m_placedOrigin{0, 0};
};
