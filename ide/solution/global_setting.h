// The IDE's own option groups: the global options (with the font, brushes and input method built from
// them) and the remembered history (window sizes, last folders, find texts), stored in the IDE's
// option file and its ".cache" companion.
#pragma once

#include <wx/brush.h>
#include <wx/font.h>

#include <cstdint>
#include <vector>

#include "base/field_prop_table.h"
#include "ide/docs/structure_viewer/prg_struct_view_state.h"
#include "plugin_api/lib_interfaces.h"
#include "ui/log_font.h"

class IComInputMethod;

class CQDGlobalSetting : public CFieldCatalogue<CQDGlobalSetting> {
public:
    static constexpr char kClassName[] = "CQDGlobalSetting";
    // The colour array: each colour option names its index; index 7 has no option and keeps its default.
    enum ColourIndex : std::int32_t {
        kBackNormal = 0,
        kBackHighLight = 1,
        kBackLowLight = 2,
        kTextNormal = 3,
        kTextHighLight1 = 4,
        kTextHighLight2 = 5,
        kTextLowLight = 6,
        kTextWarn = 8,
        kTextError = 9,
        kLineNormal = 10,
        kLineHighLight = 11,
        kLineLowLight = 12,
        kBackScrollBar = 13,
        kTextListSelectedItem = 14,
        kBackListSelectedItem = 15,
        kColourCount = 16
    };

    // The defaults; the font is the system's user-interface font at 9 points. The toolkit's font and
    // brushes are made by ApplyLook.
    CQDGlobalSetting(const WCHAR* groupName = u"global", const WCHAR* caption = u"全局");

    static const EDITING_PROP_ITEM* Items();

    // Item operations beyond plain fields: the colour array by index, the font as font text, the input
    // method's choices.
    void GetColourItem(std::int32_t index, CPropValue& value, CTextPropertyTable* table) const;
    void SetColourItem(std::int32_t index, const CPropValue& value);
    void GetFontItem(std::int32_t arg, CPropValue& value, CTextPropertyTable* table) const;
    void SetFontItem(std::int32_t arg, const CPropValue& value);
    void GetInputMethodChoices(std::int32_t arg, CWString& choices) const;

    // Makes the colours the scheme of the shared controls, rebuilds the font and both brushes from the
    // stored values, then resolves the input method. The font and brushes need the toolkit: without it
    // they stay as they are.
    void ApplyLook();
    void RebuildBackgroundBrush();
    void RebuildScrollBarBrush();
    void RebuildUiFont();
    // The loaded input-method library whose "name version" equals input_method exactly, or none.
    void ResolveInputMethod();
    IComInputMethod* GetCurrentInputMethod() const { return m_currentInputMethod; }
    // The host's list of bound input methods (in load order); null when there is none.
    void SetLoadedInputMethods(const std::vector<IComInputMethod*>* methods);

    COLORREF GetColour(int index) const { return index >= 0 && index < kColourCount ? colours[index] : 0; }
    const wxFont& GetUiFont() const { return m_uiFont; }
    const wxBrush& GetBackgroundBrush() const { return m_backgroundBrush; }
    const wxBrush& GetScrollBarBrush() const { return m_scrollBarBrush; }

    // Backups kept per saved file (below 1: none), and the absolute folder that mirrors the saved files'
    // folders for them (empty: beside each file).
    std::int32_t docSaveBackCount = 3;
    CWString docBackRootPath;
    // Minutes the help page's sample search keeps its loaded samples unused; 0 keeps them for ever.
    std::int32_t sampleCacheKeepMinutes = 8;
    // "name version" of the input method the IDE's lists use; empty: the first loaded one.
    CWString inputMethod;
    std::int32_t findBookmarkInsideSysLib = 1;
    std::int32_t sortPrgElements = 1;
    // 0: a document given alone on the command line goes to a running instance.
    std::int32_t newInsOpenBrowsedDoc = 0;
    // 1: "@compile_sln:" builds the solution it opens.
    std::int32_t autoCompileCmdLineSln = 1;
    std::int32_t compileForceRebuild = 0;
    // Absolute root of every solution's intermediate build folders; empty when not set.
    CWString globalIntermediatePath;
    std::int32_t autoGotoFirstError = 1;
    std::int32_t prgComDocAutoOpen = 1;
    std::int32_t prgComDocAutoCompile = 1;
    std::int32_t mainFrameSkin = 0;
    std::int32_t docTabStyle = 0;
    std::int32_t activeTabCloseButton = 0;
    LOGFONTW uiFont;
    std::int32_t helpPageFontPrecent = 100;
    std::int32_t msgFontPrecent = 110;
    std::int32_t maxNumStatLines = 5000;
    std::int32_t jumpMaxNumRecords = 128;
    std::int32_t jumpOnlyOpenedDoc = 1;
    // A PEM file of the public key that vouches for package publishers; empty: the key the IDE carries.
    CWString issuerKeyFile;
    COLORREF colours[kColourCount];

private:
    wxFont m_uiFont;
    wxBrush m_backgroundBrush;
    wxBrush m_scrollBarBrush;
    const std::vector<IComInputMethod*>* m_loadedInputMethods = nullptr;
    IComInputMethod* m_currentInputMethod = nullptr;
};

class CQDHistorySetting : public CFieldCatalogue<CQDHistorySetting> {
public:
    static constexpr char kClassName[] = "CQDHistorySetting";
    CQDHistorySetting(const WCHAR* groupName = u"history", const WCHAR* caption = u"历史")
        : CFieldCatalogue(groupName, caption) {}

    static const EDITING_PROP_ITEM* Items();

    // Find dialog.
    CWString findHistoryFinding;
    CWString findHistoryReplacing;
    CWString findHistoryDirs;
    CWString findHistoryLastRange;
    std::int32_t findCaseMatch = 1;
    std::int32_t findWordMatch = 1;
    std::int32_t findOutputResultWnd2 = 0;
    // The project rename dialog renames the project file too.
    std::int32_t syncModiPrjFileName = 0;
    // Folders and names the dialogs used last.
    CWString lastNewProjectDir;
    CWString lastNewDocFileDir;
    CWString lastDocFileOpenDir;
    CWString lastComboMakePrgComDoc;
    CWString lastPrgComDocGenPath;
    CWString lastPrgTxtDocGenPath;
    CWString lastSlnPrjFileOpenDir;
    CWString lastDocFileSaveAsDir;
    CWString lastFindProjectType;
    CWString lastQgrpAuthor;
    // Window sizes in pixels: a width of 0 shows the window maximised (its height is then ignored); a
    // panel or column width of 0 takes the default.
    std::int32_t mainWindowWidth = 0;
    std::int32_t mainWindowHeight = 0;
    std::int32_t settingWindowWidth = 900;
    std::int32_t settingWindowHeight = 640;
    std::int32_t settingWindowPropGridLeftColWidth = 40;  // per cent of the grid
    std::int32_t sampleFindResultWindowWidth = 800;
    std::int32_t sampleFindResultWindowHeight = 500;
    std::int32_t prgViewWindowWidth = 1024;
    std::int32_t prgViewWindowHeight = 768;
    std::int32_t prgViewWindowLeftPanelWidth = 250;
    CWString prgViewWindowLastFind;
    std::int32_t prgViewWindowLastSel = 0;
    std::int32_t prgQcomWindowWidth = 1024;
    std::int32_t prgQcomWindowHeight = 768;
    std::int32_t prgQcomWindowLeftPanelWidth = 250;
    std::int32_t detailMsgboxWidth = 600;
    std::int32_t detailMsgboxHeight = 500;
    std::int32_t bookmarkWindowWidth = 800;
    std::int32_t bookmarkWindowHeight = 600;
    std::int32_t bookmarkColWidthName = 0;
    std::int32_t bookmarkColWidthFileName = 0;
    // The program-structure viewer's tree and page for the next viewer of this run; no key, no file.
    CPrgStructViewState prgStructViewState;
};

// The one object of each group.
CQDGlobalSetting& GetGlobalSetting();
CQDHistorySetting& GetHistorySetting();
// The descriptor of the IDE's groups: the global options, then the hidden history kept in the companion.
const CSettingGroupEntry* GetIdeSettingGroups();
