// CWelcomePageDummyViewHelper: the helper of the welcome page's view. Its host window is the view's
// first child window, looked up anew on every use; while the view has none, every operation that needs
// it does nothing. It answers the page's data requests with the data script, runs the page's history
// commands and hands the others to the main frame; Save and Save As are disabled while it is active.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ide/documents/base_view_helper.h"
#include "ide/welcome/welcome_page_data.h"
#include "port/win_types.h"

class CRecentLists;

// What the welcome page needs of the IDE.
class IWelcomePageServices {
public:
    virtual CRecentLists& GetRecentLists() = 0;
    // The project types that ship a sample solution, in the order the IDE bound them.
    virtual std::vector<CWelcomeSample> GetSampleSolutions() = 0;
    // The theme setting (0 dark) and the window background colour (0x00BBGGRR).
    virtual int GetTheme() = 0;
    virtual COLORREF GetBackgroundColour() = 0;
    // The page file "doc/welcome/index.html" of the installation, as a system path.
    virtual std::string GetPageFile() = 0;
    // Stores the command as the main frame's pending page command and posts its run; nothing without a
    // main frame.
    virtual void PostPageCommand(const std::u16string& command, const std::u16string& argument) = 0;

protected:
    ~IWelcomePageServices() = default;
};

inline constexpr int kCmdFileSave = 57603;    // 0xE103
inline constexpr int kCmdFileSaveAs = 57604;  // 0xE104

class CWelcomePageDummyViewHelper : public CDummyViewHelper {
public:
    CWelcomePageDummyViewHelper(wxWindow* view, IWelcomePageServices& services)
        : CDummyViewHelper(view), m_services(services) {}

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    int GetViewKind() const override { return 1; }
    bool HandleCommand(int id, CCommandState* state) override;
    // The host window covers the view's whole client area.
    void OnInitialUpdate() override;
    void OnSize(int width, int height) override;
    void OnSetFocus() override;

    // Makes the page host as the view's child, loading the page; false when it could not be made.
    bool StartPageHost();
    // A request word 0 is ignored; otherwise the host is fitted to the view and given the data script.
    void OnDataRequest(std::int64_t requestWord);
    void SendPageData();
    // 1 when the host window took the script, 0 when there is none.
    int SendPageScript(const WCHAR* text);
    void OnPageCommand(const std::u16string& command, const std::u16string& argument);

    // The data the page is given now.
    CWelcomePageData CollectPageData();

private:
    wxWindow* GetHostWindow() const;

    IWelcomePageServices& m_services;
};
