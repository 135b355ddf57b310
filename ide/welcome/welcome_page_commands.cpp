// The welcome page's commands.
#include "ide/welcome/welcome_page_commands.h"

#include <utility>

#include "ide/documents/recent_lists.h"

// Sorts the page's commands by when they may run. The history commands work on the recent list
// straight away, and the result tells the caller whether to reload the page, do nothing or pass
// the command on. A command passed on is stored with Set and later carried out by Run, which
// compares the text and calls the matching action.
WelcomeHistoryResult ApplyWelcomeHistoryCommand(CRecentLists& recent, const std::u16string& command,
                                                const std::u16string& argument) {
    if (command == u"clear_history") {
        // Reports a change even if the list was already empty, so the page reloads either way.
        recent.ClearSolutions();
        return WelcomeHistoryResult::kChanged;
    }
    if (command != u"erase_histroy") return WelcomeHistoryResult::kNotHistory;
    // An empty argument is stopped before the list is searched. It gives the same result as a path
    // that is not found, so neither causes a reload.
    if (argument.empty() || !recent.RemoveLastSolution(argument.c_str())) return WelcomeHistoryResult::kUnchanged;
    return WelcomeHistoryResult::kChanged;
}

void CWelcomePagePending::Set(std::u16string command, std::u16string argument) {
    m_command = std::move(command);
    m_argument = std::move(argument);
}

void CWelcomePagePending::Run(IWelcomePageActions& actions) {
    // Emptied first: an action may show a dialog whose events bring the next command.
    const std::u16string command = std::exchange(m_command, {});
    const std::u16string argument = std::exchange(m_argument, {});
    // Points into the local copy, so it stays valid even if an action leads to another Set.
    const WCHAR* text = argument.c_str();
    if (command == u"link") {
        // Only web addresses: a page link never opens local files or programs.
        if (StartsWithNoCase(text, u"http://") || StartsWithNoCase(text, u"https://")) actions.OpenLink(text);
    } else if (command == u"quarr_down") {
        actions.OpenLink(kWelcomeDownloadAddress);
    } else if (command == u"new_project") {
        actions.NewProject();
    } else if (command == u"open_solution") {
        if (argument.empty()) {
            actions.ChooseAndOpenSolution();
            return;
        }
        actions.OpenSolution(text);
        // Posted once the open call has returned, whatever its result.
        actions.PostIdleUpdate();
    } else if (command == u"open_sample_solution") {
        actions.OpenSampleSolution(text);
        actions.PostIdleUpdate();
    }
}
