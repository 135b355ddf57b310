// The welcome page's commands. The two history commands change the recent-solution list at once, inside
// the page's message; every other command is handed to the main frame as its pending page command and
// run from there once the page's message has returned, so that dialogs and solution loading never run
// inside it.
#pragma once

#include <string>

#include "base/wstring.h"

class CRecentLists;

inline constexpr WCHAR kWelcomeDownloadAddress[] = u"https://example.com/quarrdev/download/";
inline constexpr WCHAR kWelcomeReloadScript[] = u"document.location.reload ()";

enum class WelcomeHistoryResult {
    kNotHistory,  // not a history command
    kUnchanged,
    kChanged  // the page must reload
};

// "clear_history" empties the recent-solution list; "erase_histroy" removes the last slot whose path
// equals the argument without regard to case (nothing for an empty argument). Commands are compared
// whole and with case.
WelcomeHistoryResult ApplyWelcomeHistoryCommand(CRecentLists& recent, const std::u16string& command,
                                                const std::u16string& argument);

// What the main frame's page commands do in the IDE.
class IWelcomePageActions {
public:
    // Opens a web address in the desktop's browser.
    virtual bool OpenLink(const WCHAR* address) = 0;
    virtual void NewProject() = 0;
    virtual bool OpenSolution(const WCHAR* path) = 0;
    // The open-solution command with its file dialog.
    virtual void ChooseAndOpenSolution() = 0;
    virtual bool OpenSampleSolution(const WCHAR* projectTypeId) = 0;
    // The menus and tool bars are brought up to date once the current work is done.
    virtual void PostIdleUpdate() = 0;

protected:
    ~IWelcomePageActions() = default;
};

// The main frame's pending page command: a new one replaces the old; running it empties both texts.
class CWelcomePagePending {
public:
    void Set(std::u16string command, std::u16string argument);
    const std::u16string& GetCommand() const { return m_command; }
    const std::u16string& GetArgument() const { return m_argument; }
    // Runs the pending command: "link" (http and https only), "quarr_down", "new_project",
    // "open_solution" (the dialog without an argument), "open_sample_solution"; others are ignored.
    void Run(IWelcomePageActions& actions);

private:
    std::u16string m_command;
    std::u16string m_argument;
};
