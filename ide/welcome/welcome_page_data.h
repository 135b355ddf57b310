// The data script of the welcome page: one call of the page's on_data with the colour theme, the recent
// solutions and the sample solutions of the installed project types.
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

// A project type that ships a sample solution: its caption and its identifier.
struct CWelcomeSample {
    std::u16string caption;
    std::u16string identifier;
};

struct CWelcomePageData {
    // The IDE's theme setting: 0 dark, every other value light.
    int theme = 0;
    // The recent-solution slots, the most recent first; empty slots are skipped.
    std::vector<std::u16string> recentSolutions;
    std::vector<CWelcomeSample> samples;
};

// "light" or "dark".
const WCHAR* WelcomeThemeName(int theme);
// The script "on_data ( {...} );" with CR LF line ends (none after the last line). Every value is
// written as the body of a script string, so no path or caption can end its string.
const WCHAR* MakeWelcomePageDataScript(const CWelcomePageData& data, CWString& out);
// "on_themes('light');" or "on_themes('dark');".
const WCHAR* MakeWelcomeThemeScript(int theme, CWString& out);
