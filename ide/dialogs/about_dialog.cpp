// The About box.
#include "ide/dialogs/about_dialog.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/caption_icons.h"
#include "ui/hyper_linker.h"
#include "ui/wx_convert.h"

namespace {

// The IDE's own icon, drawn from data/icons/128.svg at the size the box shows it.
wxBitmap ProgramIcon(int size) {
    // The folder text is converted as UTF-8, so non-ASCII characters in the path do not depend on
    // the locale.
    const wxString path = wxString::FromUTF8(GetUiResourceFolder() + "icons/128.svg");
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(path, wxSize(size, size));
    // When the SVG cannot be loaded, the result is an invalid bitmap, which callers have to test
    // with IsOk.
    return bundle.IsOk() ? bundle.GetBitmap(wxSize(size, size)) : wxBitmap();
}

}  // namespace

// Builds the whole box in one pass and sizes it to its contents. No handler is bound here: the
// close button carries wxID_CANCEL, which wxDialog's standard handling turns into closing the
// dialog.
CAboutDialog::CAboutDialog(wxWindow* owner) : CMBaseDialog(owner, wxID_ANY, ToWxString(u"关于")) {
    wxBusyCursor busy;
    SetSmallCaptionIcon(this, kIconInformation);
    // The size is scaled for the display before drawing: at 150% scaling 32 becomes 48 pixels, and
    // the vector image is rendered at that size instead of being stretched.
    const wxBitmap icon = ProgramIcon(FromDIP(32));
    auto* name = new wxStaticText(this, wxID_ANY, ToWxString(u"Quarr软件开发平台"));
    m_version = new wxStaticText(this, kIdVersion, ToWxString(kHostTitle));
    m_text = new wxTextCtrl(this, kIdText, ToWxString(GetIdeMessageText(kMsgAboutText)), wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(315, 119)), wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this);
    m_link = new CHyperLinker;
    m_link->SetAddress(kIdeWebSite);
    std::u16string label = u"欢迎访问官方网站: ";
    label += kIdeWebSite;
    // The link's parent is the static box, not the dialog, matching the sizer it is added to;
    // wxWidgets expects controls inside a static box to be its children.
    m_link->Create(group->GetStaticBox(), kIdLink, ToWxString(label.c_str()));
    group->Add(m_link, wxSizerFlags().Border(wxALL, FromDIP(10)));
    auto* close = new wxButton(this, wxID_CANCEL, ToWxString(u"关闭(&C)"));

    auto* titles = new wxBoxSizer(wxVERTICAL);
    titles->Add(name);
    titles->Add(m_version, wxSizerFlags().Border(wxTOP, FromDIP(6)));
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    // Without a valid icon the picture is left out and the titles start at the left edge.
    if (icon.IsOk()) head->Add(new wxStaticBitmap(this, wxID_ANY, icon), wxSizerFlags().Border(wxRIGHT, FromDIP(16)));
    head->Add(titles);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(head, wxSizerFlags().Border(wxALL, FromDIP(12)));
    // The only row with a proportion, so any extra height goes to the text.
    column->Add(m_text, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, FromDIP(12)));
    column->Add(group, wxSizerFlags().Expand().Border(wxALL, FromDIP(12)));
    column->Add(close, wxSizerFlags().Right().Border(wxALL & ~wxTOP, FromDIP(12)));
    SetSizerAndFit(column);
    // Focus starts on the close button instead of the text field, so the keyboard can dismiss the
    // box at once.
    close->SetFocus();
}
