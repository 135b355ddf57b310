// The main window's title and the look of its document tabs.
#include "ide/shell/frame_title.h"

#include "ide/shell/ide_messages.h"

// Turns plain state values into the title text, the decision whether the title must be set again,
// and the look of the tabs. ComposeFrameTitle reads nothing but its arguments and the message
// texts; CFrameTitleCache compares whole states, so a change in any field counts, even one the
// title does not show.
std::u16string ComposeFrameTitle(const CFrameTitleState& state, const WCHAR* baseTitle) {
    std::u16string title;
    if (state.document && !state.pluginDocument) {
        title.append(u" [");
        title.append(state.documentTitle);
        title.append(u"] - ");
        title.append(baseTitle);
        return title;
    }
    if (!state.solutionOpen) {
        title.append(baseTitle);
        return title;
    }
    title.append(u" [");
    title.append(state.solutionName);
    if (state.solutionModified) title.push_back(u'*');
    if (state.document) {
        title.push_back(u'/');
        title.append(state.project ? state.projectName
                                   : std::u16string(GetIdeMessageText(kMsgTitleNoProject)));
        title.push_back(u'/');
    }
    // Added even without a document, so documentTitle must then be empty, or it would run straight
    // on from the solution name.
    title.append(state.documentTitle);
    title.append(u"] - ");
    // Building wins when both flags are set.
    if (state.building)
        title.append(GetIdeMessageText(kMsgTitleBuilding));
    else if (state.running)
        title.append(GetIdeMessageText(kMsgTitleRunning));
    title.append(baseTitle);
    return title;
}

bool CFrameTitleCache::Update(const CFrameTitleState& state, bool force) {
    // Until m_valid is set, the first call returns true even for a state equal to the default one.
    if (!force && m_valid && state == m_shown) return false;
    m_shown = state;
    m_valid = true;
    return true;
}

CDocumentTabLook ResolveDocumentTabLook(int value, int skin) {
    // 8 gives style 7 untinted, 9 style 0 tinted, 16 style 7 tinted.
    if (value >= 1 && value <= 16) return {(value - 1) % 8, value > 8};
    return skin == kSkinDark ? CDocumentTabLook{1, false} : CDocumentTabLook{4, true};
}
