#include "editor/view/tip_window_list.h"

void CTipWindowList::Add(std::unique_ptr<CTipPopup> popup) {
    if (!popup) return;
    if (m_clientOrigin) m_placedOrigin = m_clientOrigin();
    m_popups.push_back(std::move(popup));
}

void CTipWindowList::MoveAll(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return;
    for (auto& popup : m_popups) {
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
    m_placedOrigin = origin;
}

void CTipWindowList::DestroyAll() {
    m_popups.clear();
    m_placedOrigin = UiPoint{0, 0};
}
