// CParamNameTipWindow: the small borderless popup in front of a parameter line that names the parameter
// the line supplies (and its data type). It measures its texts in the editor font, places its right edge
// at the point it is given, and shows itself only while its middle lies inside the editor window's
// client area and its right edge stays 20 pixels clear of the client's left edge.
#pragma once

#include "editor/view/tip_window_list.h"

class CNEDocSetting;
class IDrawSurface;
class INEViewerWindowHost;
class wxWindow;

class CParamNameTipWindow : public CTipPopup {
public:
    // The popup is made on the host's toolkit window; without one it keeps its texts and rectangle only.
    CParamNameTipWindow(INEViewerWindowHost& host, const CNEDocSetting& setting, const ParamTipRequest& request);
    ~CParamNameTipWindow() override;
    CParamNameTipWindow(const CParamNameTipWindow&) = delete;
    CParamNameTipWindow& operator=(const CParamNameTipWindow&) = delete;

    void SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x, std::int64_t y) override;
    void ShowNearRect(const UiRect& rect) override;
    // Whether the last rectangle lies where the popup may show.
    bool IsInView() const { return m_inView; }
    // The toolkit window; null without one.
    wxWindow* GetWindow() const;

private:
    class CPopup;
    void Paint(IDrawSurface& surface, const UiRect& client);

    INEViewerWindowHost& m_host;
    const CNEDocSetting& m_setting;
    CPopup* m_popup = nullptr;
    std::int32_t m_nameWidth = 0;  // 0 until measured
    bool m_inView = false;
};
