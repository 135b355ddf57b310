// What the main window's title says (solution, project, document, building or running) and which
// look its document tabs take; decided from plain values so the rules work without a window.
#pragma once

#include <string>

#include "base/wstring.h"

// What the title shows. The document and project are compared by identity.
struct CFrameTitleState {
    const void* document = nullptr;  // the active document, null for none
    bool pluginDocument = false;     // it is a program document of a plug-in
    std::u16string documentTitle;
    const void* project = nullptr;  // the plug-in document's project
    std::u16string projectName;
    bool solutionOpen = false;
    std::u16string solutionName;
    bool solutionModified = false;
    bool building = false;
    bool running = false;

    bool operator==(const CFrameTitleState& other) const = default;
};

// " [doc] - base" for another document; base alone with no solution; else
// " [solution*/project/doc] - <tag>base".
std::u16string ComposeFrameTitle(const CFrameTitleState& state, const WCHAR* baseTitle);

// Keeps the state last shown, so the title is only set again when something changed.
class CFrameTitleCache {
public:
    // True (and the state kept) when the state differs from the one last shown, or when forced.
    bool Update(const CFrameTitleState& state, bool force);

private:
    CFrameTitleState m_shown;
    bool m_valid = false;
};

// The look of the document tabs: one of the eight styles and whether tabs are tinted.
struct CDocumentTabLook {
    int style = 0;  // 0-7 in the order of the option's choices
    bool autoColour = false;
};
inline constexpr int kSkinDark = 0;
inline constexpr int kSkinToolkit = 11;
// Values 1-16 choose a style (9-16 tinted); any other takes the default of the skin.
CDocumentTabLook ResolveDocumentTabLook(int value, int skin);
