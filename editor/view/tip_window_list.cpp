/*
 * Keeps the on-screen popups in step with the requested tips, reusing windows before making new
 * ones. Update and Add record the owner's client origin in m_placedOrigin; FollowOwner later
 * shifts the popups by the difference from it. MoveAll alone leaves that origin as it is, since
 * scrolling moves the popups while the owner stands still.
 */
#include "editor/view/tip_window_list.h"

#include <algorithm>

// Leaves an empty rectangle whose left and right are both x, so the right edge and top already
// hold before any size is known.
void CTipPopup::SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x, std::int64_t y) {
    m_name = name;
    m_dataType = dataType;
    m_rect = UiRect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(x),
                    static_cast<std::int32_t>(y)};
}

void CTipWindowList::Update(const ParamTipRequest* requests, std::size_t count) {
    if (!m_clientOrigin || !m_maker || count == 0) {
        DestroyAll();
        return;
    }
    m_placedOrigin = m_clientOrigin();
    const std::size_t reused = std::min(count, m_popups.size());
    for (std::size_t i = 0; i < reused; ++i) {
        IParamNameTip& popup = *m_popups[i];
        const ParamTipRequest& request = requests[i];
        if (popup.GetName() != request.name) {
            popup.SetTip(request.name, request.dataType, request.x, request.y);
            continue;
        }
        const UiRect& rect = popup.GetRect();
        if (rect.right == request.x && rect.top == request.y) continue;
        const auto right = static_cast<std::int32_t>(request.x), top = static_cast<std::int32_t>(request.y);
        // The width is kept and the left edge derived from the right: a popup 40 wide sent to x
        // 150 spans 110 to 150.
        popup.ShowNearRect(UiRect{right - rect.Width(), top, right, top + rect.Height()});
    }
    while (m_popups.size() > count) m_popups.pop_back();
    for (std::size_t i = m_popups.size(); i < count; ++i)
        if (auto popup = m_maker(requests[i])) m_popups.push_back(std::move(popup));
}

void CTipWindowList::Add(std::unique_ptr<IParamNameTip> popup) {
    if (!popup) return;
    if (m_clientOrigin) m_placedOrigin = m_clientOrigin();
    m_popups.push_back(std::move(popup));
}

void CTipWindowList::MoveAll(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return;
    for (auto& popup : m_popups) {
        // A copy, because ShowNearRect may overwrite the rectangle that GetRect refers to.
        UiRect rect = popup->GetRect();
        rect.Offset(dx, dy);
        popup->ShowNearRect(rect);
    }
}

void CTipWindowList::FollowOwner() {
    if (m_popups.empty() || !m_clientOrigin) return;
    const UiPoint origin = m_clientOrigin();
    if (origin.x == m_placedOrigin.x && origin.y == m_placedOrigin.y) return;
    MoveAll(origin.x - m_placedOrigin.x, origin.y - m_placedOrigin.y);
    // Without this the next call would apply the same shift again.
    m_placedOrigin = origin;
}

void CTipWindowList::DestroyAll() {
    m_popups.clear();
    m_placedOrigin = UiPoint{0, 0};
}
