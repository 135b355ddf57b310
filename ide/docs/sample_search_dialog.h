// CSampleSearchDialog: the sample search's result dialog "例程查找结果": the matches in a list, the
// selected one in full below, their count, and buttons that open the selected match in this IDE or
// separately (in the instance that has the samples open, else in a new instance).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ide/docs/sample_search.h"
#include "ui/base_dialog.h"
#include "ui/display_scale.h"
#include "ui/ui_geometry.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// What the dialog asks of the IDE.
class ISampleResultHost : public IDpiScaleHost {
public:
    // Opens the document outside every project and shows the element; false when either failed.
    virtual bool OpenSampleHere(const WCHAR* path, std::int64_t elementId) = 0;
    virtual bool GetSamplesFolder(const WCHAR* projectTypeId, CWString& folder) = 0;
    // The path of the solution open in this IDE (empty for none).
    virtual const WCHAR* GetSolutionPath() = 0;
    // Sends the request to another instance that has the solution open and brings it forward when it
    // showed the element; false when no instance has it open.
    virtual bool SendToInstanceWithSolution(const WCHAR* solution, const std::u16string& request) = 0;
    // Saves the option groups and starts a new instance with the request as its one argument.
    virtual void StartInstance(const std::u16string& request) = 0;
    virtual void ShowErrorText(const WCHAR* text) = 0;

protected:
    ~ISampleResultHost() = default;
};

// Where the controls go in a client area: a = 10 × scale rounded, b = a × 3 / 2; the list over the
// edit, the count text and the button row (3 at the left, 1 after it, 2 at the right).
struct CSampleDialogLayout {
    UiRect list, edit, count, openSeparately, open, close;
};
CSampleDialogLayout LayOutSampleDialog(UiSize client, double scale, std::int32_t editHeight,
                                       std::int32_t countHeight, UiSize separatelyButton, UiSize openButton,
                                       UiSize closeButton);

class CSampleSearchDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdList = 1000, kIdDetail = 2127, kIdCount = 2128, kIdOpenSeparately = 3 };

    CSampleSearchDialog(wxWindow* owner, ISampleResultHost& host, const WCHAR* projectTypeId, const WCHAR* name,
                        const std::vector<CSampleMatch>& matches);
    ~CSampleSearchDialog() override;

    // Button 1 (or a double click): the selected match here.
    void OnOpen();
    // Button 3: the selected match in the samples' instance.
    void OnOpenSeparately();
    void Relayout();

    wxListBox* GetList() const { return m_list; }
    wxTextCtrl* GetDetail() const { return m_detail; }
    wxStaticText* GetCount() const { return m_count; }
    wxButton* GetButton(int id) const;

private:
    void ShowSelectedMatch();
    const CSampleMatch* SelectedMatch();
    void Finish(int code);
    void OnSize(wxSizeEvent& event);

    ISampleResultHost& m_host;
    std::u16string m_projectTypeId;
    std::u16string m_name;
    const std::vector<CSampleMatch>& m_matches;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_detail = nullptr;
    wxStaticText* m_count = nullptr;
    std::int32_t m_editHeight = 0, m_countHeight = 0;
    bool m_ready = false;
};

// The file name of a path after its last backslash.
const WCHAR* SampleFileName(const WCHAR* path);
