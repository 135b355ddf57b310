// What the welcome page's tests give it: the IDE's services with recorded page commands, and actions
// that record what the main frame's commands ask of the IDE.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ide/documents/recent_lists.h"
#include "ide/welcome/welcome_page_commands.h"
#include "ide/welcome/welcome_page_helper.h"

// Lets a test set what the welcome page reads and check what it asks for.
// CRecordingWelcomeServices answers its getters from public fields and keeps posted commands in
// order in posted. CRecordingWelcomeActions turns each call into one text in calls, so the order
// across different actions can be checked too.
class CRecordingWelcomeServices : public IWelcomePageServices {
public:
    CRecentLists& GetRecentLists() override { return recent; }
    std::vector<CWelcomeSample> GetSampleSolutions() override { return samples; }
    int GetTheme() override { return theme; }
    COLORREF GetBackgroundColour() override { return background; }
    std::string GetPageFile() override { return pageFile; }
    void PostPageCommand(const std::u16string& command, const std::u16string& argument) override {
        posted.emplace_back(command, argument);
    }

    // The slots, the most recent first.
    void SetRecent(const std::vector<std::u16string>& paths) {
        recent.ClearSolutions();
        // Added from last to first, so that paths[0] goes in last and becomes the most recent: for
        // {a, b}, b is added and then a.
        for (auto path = paths.rbegin(); path != paths.rend(); ++path) recent.AddSolution(path->c_str());
    }

    CRecentLists recent;
    std::vector<CWelcomeSample> samples;
    int theme = 1;
    COLORREF background = 0x00F0F0F0;
    std::string pageFile;
    std::vector<std::pair<std::u16string, std::u16string>> posted;
};

class CRecordingWelcomeActions : public IWelcomePageActions {
public:
    bool OpenLink(const WCHAR* address) override { return Record(u"link", address); }
    void NewProject() override { Record(u"new_project", u""); }
    bool OpenSolution(const WCHAR* path) override { return Record(u"open", path); }
    void ChooseAndOpenSolution() override { Record(u"choose", u""); }
    bool OpenSampleSolution(const WCHAR* projectTypeId) override { return Record(u"sample", projectTypeId); }
    void PostIdleUpdate() override { Record(u"idle", u""); }

    std::vector<std::u16string> calls;

private:
    // Joins name and text with a colon: OpenSolution(u"x") leaves "open:x", NewProject leaves
    // "new_project:". The text must not be null, since it is appended as a string. The result is
    // true for every action.
    bool Record(const std::u16string& what, const WCHAR* text) {
        calls.push_back(what + u":" + text);
        return true;
    }
};
