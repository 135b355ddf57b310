/*
 * Measures a parameter tip's name and data type, derives a rectangle from them and shows or hides
 * a popup there. SetTip stores and measures the texts, then passes the rectangle to ShowNearRect,
 * which decides on visibility and moves the popup. The popup's paint event comes back into Paint,
 * which splits the client area at the name width SetTip stored, so both sides depend on the same
 * measuring.
 */
#include "editor/view/param_name_tip_window.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>

#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_viewer_window_host.h"
#include "ui/wx_draw_surface.h"

namespace {

constexpr std::int32_t kTextPadding = 6;
constexpr std::int32_t kLeftClearance = 20;

// The text centred in [left, right) and vertically in the rectangle.
void DrawCentred(IDrawSurface& surface, const UiRect& rect, const std::u16string& text, COLORREF colour) {
    // Half the spare width goes to the left: a text 40 wide in a rectangle 46 wide starts 3 pixels
    // in.
    const UiSize size = surface.MeasureText(text.data(), std::int64_t(text.size()));
    const UiRect at{rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2, rect.right,
                    rect.bottom};
    surface.DrawText(at, text.data(), std::int64_t(text.size()), colour);
}

}  // namespace

// The toolkit window; its destruction may be deferred, so it forgets the tip when the tip goes.
class CParamNameTipWindow::CPopup : public wxPopupWindow {
public:
    CPopup(CParamNameTipWindow& tip, wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE), m_tip(&tip) {
        SetName(wxS("_Quarr_ParamNameTipWnd"));
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // The paint DC is made before the check for a tip, because a paint handler has to
            // create one even when it draws nothing; otherwise the area can stay invalid and paint
            // events keep coming.
            wxPaintDC dc(this);
            if (!m_tip) return;
            CWxDrawSurface surface(dc);
            const wxSize size = GetClientSize();
            m_tip->Paint(surface, UiRect{0, 0, size.x, size.y});
        });
    }
    void Forget() { m_tip = nullptr; }

private:
    CParamNameTipWindow* m_tip;
};

CParamNameTipWindow::CParamNameTipWindow(INEViewerWindowHost& host, const CNEDocSetting& setting,
                                         const ParamTipRequest& request)
    : m_host(host), m_setting(setting) {
    SetTip(request.name, request.dataType, request.x, request.y);
}

CParamNameTipWindow::~CParamNameTipWindow() {
    // Forget comes first, so a paint event that arrives before the deferred destruction finishes
    // finds a null pointer instead of this object.
    if (!m_popup) return;
    m_popup->Forget();
    m_popup->Hide();
    m_popup->Destroy();
}

wxWindow* CParamNameTipWindow::GetWindow() const { return m_popup; }

void CParamNameTipWindow::SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x,
                                 std::int64_t y) {
    m_name = name;
    m_dataType = dataType;
    // While the width is 0 Paint draws nothing, so the new texts are not painted with the old
    // split.
    m_nameWidth = 0;
    wxWindow* owner = m_host.GetToolkitWindow();
    // Made once and reused by later calls; a call that finds no owner leaves the next one to try
    // again.
    if (!m_popup && owner) m_popup = new CPopup(*this, owner);
    ITextMetrics& measure = m_host.GetMeasuringDevice();
    if (m_setting.GetNormalFont()) measure.SelectFont(*m_setting.GetNormalFont());
    const UiSize nameSize = measure.MeasureText(m_name.data(), std::int64_t(m_name.size()));
    m_nameWidth = nameSize.cx + kTextPadding;
    const std::int32_t typeWidth =
        m_dataType.empty() ? 0 : measure.MeasureText(m_dataType.data(), std::int64_t(m_dataType.size())).cx + kTextPadding;
    const auto right = std::int32_t(x), top = std::int32_t(y);
    // The rectangle grows leftwards from x. With x = 200, a name 40 wide and a type 30 wide, the
    // parts take 46 and 36 pixels, so it spans 118 to 200.
    ShowNearRect(UiRect{right - m_nameWidth - typeWidth, top, right, top + nameSize.cy + kTextPadding});
}

void CParamNameTipWindow::ShowNearRect(const UiRect& rect) {
    m_rect = rect;
    const UiPoint origin = m_host.GetClientOriginOnScreen();
    const UiSize client = m_host.GetViewSize();
    const std::int32_t middle = (rect.top + rect.bottom) / 2;
    // Everything here is in screen coordinates and the bounds are inclusive. For a client area 400
    // high with its origin at (100, 50), the middle may lie from 50 to 450 and the right edge must
    // be at least 120. The result is kept even without a popup.
    m_inView = middle >= origin.y && middle <= origin.y + client.cy && rect.right >= origin.x + kLeftClearance;
    if (!m_popup) return;
    if (!m_inView) {
        m_popup->Hide();
        return;
    }
    m_popup->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    // A new text can give the same size and place, so the repaint is asked for explicitly.
    m_popup->Refresh(false);
    m_popup->Show();
}

void CParamNameTipWindow::Paint(IDrawSurface& surface, const UiRect& client) {
    if (m_nameWidth == 0) return;
    surface.FillRect(client, m_setting.GetColour(DRC_B_PARAM_NAME_TIP));
    surface.FrameRect(client, m_setting.GetColour(DRC_SL_PARAM_NAME_TIP_BORDER));
    if (m_setting.GetNormalFont()) surface.SelectFont(*m_setting.GetNormalFont());
    const UiRect name{client.left, client.top, client.left + m_nameWidth, client.bottom};
    DrawCentred(surface, name, m_name, m_setting.GetColour(DRC_T_PARAM_NAME_TIP_CAPTION));
    if (m_dataType.empty()) return;
    const UiRect type{client.left + m_nameWidth, client.top, client.right, client.bottom};
    DrawCentred(surface, type, m_dataType, m_setting.GetColour(DRC_T_PARAM_NAME_TIP_DATA_TYPE));
}
