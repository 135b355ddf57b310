// The editor library's resources: read as images without a display, made into image lists on first use.
#include "editor/ne_qdoc_app.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include <cstdio>

#include "ui/message_box.h"
#include "ui/module_resources.h"

// Loads the editor's pictures as wxImage objects, which need no display, and turns the two icon
// strips into image lists when a caller first asks for them. InitInstance keeps the outcome of
// LoadResources in m_started, so after a failure later calls return false without a second try or
// message. Loading again directly through LoadResources drops the lists already made, and the next
// request builds them from the new strips.
bool CNEQDocApp::InitInstance() {
    if (m_started != 0) return m_started > 0;
    CWString folder;
    GetModuleDataFolder(reinterpret_cast<const void*>(&NEApp), folder);
    m_started = LoadResources(folder.GetText()) ? 1 : -1;
    if (m_started < 0) {
        if (wxTheApp && wxTheApp->IsGUI())
            ShowMessageBox(nullptr, u"错误", u"欲载入资源失败", wxOK | wxICON_ERROR);
        else
            std::fputs("欲载入资源失败\n", stderr);
    }
    return m_started > 0;
}

bool CNEQDocApp::LoadResources(const WCHAR* dataFolder) {
    if (!LoadResourceImage(dataFolder, kLinkerArrow, m_linkerArrow) ||
        !LoadResourceImage(dataFolder, kDropDownArrow, m_dropDownArrow) ||
        !LoadResourceImage(dataFolder, kMaskGlyphs, m_maskGlyphs))
        return false;
    if (m_maskGlyphs.GetWidth() % kImageSize != 0 || m_maskGlyphs.GetHeight() % kImageSize != 0) return false;
    m_linkerArrowWidth = m_linkerArrow.GetWidth();
    m_linkerArrowHeight = m_linkerArrow.GetHeight();
    if (!LoadResourceImage(dataFolder, kElementIcons, m_elementIconStrip) ||
        m_elementIconStrip.GetHeight() != kImageSize || m_elementIconStrip.GetWidth() % kImageSize != 0)
        return false;
    // The link cursor is optional: if it does not load, the editor still starts. For a picture 32
    // pixels wide the hot spot is x = 31, y = 0.
    if (LoadResourceImage(dataFolder, kLinkCursor, m_linkCursor)) {
        m_linkCursor.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, m_linkCursor.GetWidth() - 1);
        m_linkCursor.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    }
    m_elementIcons.reset();
    m_markGlyphs.reset();
    return LoadResourceImage(dataFolder, kMarkGlyphs, m_markGlyphStrip) &&
           m_markGlyphStrip.GetHeight() == kImageSize && m_markGlyphStrip.GetWidth() % kImageSize == 0;
}

wxImageList* CNEQDocApp::GetElementIcons() {
    // The result is null until a strip has been loaded. The object keeps ownership of the list.
    if (!m_elementIcons && m_elementIconStrip.IsOk())
        m_elementIcons = MakeStripImageList(m_elementIconStrip, kImageSize, kMaskColour);
    return m_elementIcons.get();
}

wxImageList* CNEQDocApp::GetMarkGlyphs() {
    if (!m_markGlyphs && m_markGlyphStrip.IsOk())
        m_markGlyphs = MakeStripImageList(m_markGlyphStrip, kImageSize, kMaskColour);
    return m_markGlyphs.get();
}

void CNEQDocApp::UseHostElementIcons(const wxBitmap& strip) {
    if (!strip.IsOk()) return;
    const wxImage image = strip.ConvertToImage();
    if (image.GetHeight() != kImageSize || image.GetWidth() % kImageSize != 0) return;
    m_elementIconStrip = image;
    // An existing list is refilled in place and not replaced, so pointers handed out by
    // GetElementIcons stay valid.
    if (m_elementIcons) RefillStripImageList(*m_elementIcons, m_elementIconStrip, kMaskColour);
}

CNEQDocApp& NEApp() {
    static CNEQDocApp app;
    return app;
}
