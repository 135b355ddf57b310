// CWelcomePage: the IDE's side of the welcome page: it gives the page its data (recent solutions, the
// project types' sample solutions, the theme and background colour from the options, the page file of
// the installation) and hands the page's commands to the main frame; and it shows the page, at most one
// at a time.
#pragma once

#include <functional>
#include <string>

#include "ide/welcome/welcome_page_helper.h"

class CAppDocuments;
class CQuarrDevHost;

// Whether the IDE can show its welcome page: the page host can run here and the page file exists.
bool CanShowWelcomePage(IWelcomePageServices& services);
// Activates the open welcome page, else opens one in a page of the main window; false when none can be
// shown or its page could not be made.
bool ShowWelcomePage(CAppDocuments& documents, IWelcomePageServices& services);

class CWelcomePage : public IWelcomePageServices {
public:
    using CommandTarget = std::function<void(const std::u16string& command, const std::u16string& argument)>;

    CWelcomePage(CQuarrDevHost& host, CAppDocuments& documents) : m_host(host), m_documents(documents) {}
    // The main frame's hand-over of page commands; none without a main frame.
    void SetCommandTarget(CommandTarget target) { m_target = std::move(target); }

    bool CanShow() { return CanShowWelcomePage(*this); }
    bool Show() { return ShowWelcomePage(m_documents, *this); }

    // IWelcomePageServices
    CRecentLists& GetRecentLists() override;
    std::vector<CWelcomeSample> GetSampleSolutions() override;
    int GetTheme() override;
    COLORREF GetBackgroundColour() override;
    std::string GetPageFile() override;
    void PostPageCommand(const std::u16string& command, const std::u16string& argument) override;

private:
    CQuarrDevHost& m_host;
    CAppDocuments& m_documents;
    CommandTarget m_target;
};
