// CChooseSampleSolutionDialog: lets the user pick one of the installed project types that come with a
// sample solution. With none it cancels and with one it chooses it, both without showing itself.
#pragma once

#include <memory>
#include <vector>

#include "base/wstring.h"
#include "ui/base_dialog.h"

struct CProjectTypeEntry;
class wxListBox;

class CChooseSampleSolutionDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdList = 2137 };

    // The types in the IDE's order; those with a samples folder are listed.
    CChooseSampleSolutionDialog(const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                                wxWindow* owner = nullptr);

    // wxID_CANCEL at once without a listed type; wxID_OK at once with exactly one.
    int ShowModal() override;
    // After wxID_OK: the chosen type's identifier (the type record's own text); empty otherwise.
    const WCHAR* GetResult() const { return m_result; }

    wxListBox* List() const { return m_list; }

private:
    void OnOk(wxCommandEvent& event);
    void TakeItem(int index);

    const WCHAR* m_result = kEmptyText;
    wxListBox* m_list = nullptr;
};
