// CMWindowsManagerDialog: the list of open documents (full paths, sorted) with "激活窗口(&A)" for one
// selected document and "关闭窗口(&W)" for any number; closing keeps the dialog open and refilled.
#pragma once

#include <wx/dialog.h>

#include <vector>

class CMainFrame;
class IFrameDocument;
class IFrameDocumentSource;
class wxButton;
class wxListBox;

class CMWindowsManagerDialog : public wxDialog {
public:
    static constexpr int kListId = 2161;
    static constexpr int kActivateId = 2162;
    static constexpr int kCloseWindowsId = 2164;

    CMWindowsManagerDialog(wxWindow* parent, IFrameDocumentSource& documents, CMainFrame& frame);

    wxListBox* GetList() const { return m_list; }
    // The document of a list item.
    IFrameDocument* GetItemDocument(unsigned int item) const;
    void Fill();
    void SelectActiveDocument();
    void UpdateButtons();
    void Activate();
    void CloseSelected();

private:
    IFrameDocumentSource& m_documents;
    CMainFrame& m_frame;
    wxListBox* m_list;
    wxButton* m_activate;
    wxButton* m_closeWindows;
};
