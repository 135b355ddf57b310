// What the settings dialog tests share: the tree item of a caption and the settings dialog that runs
// modally.
#pragma once

#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <string>

#include "ide/settings/setting_dialog.h"
#include "ui/wx_convert.h"

// The first item, depth first from the tree's root, whose text is caption; not OK when there is none.
inline wxTreeItemId FindTreeItem(wxTreeCtrl& tree, const std::u16string& caption, wxTreeItemId from = {}) {
    if (!from.IsOk()) from = tree.GetRootItem();
    if (from.IsOk() && FromWxString(tree.GetItemText(from)) == caption) return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(from, cookie); child.IsOk(); child = tree.GetNextChild(from, cookie))
        if (const wxTreeItemId found = FindTreeItem(tree, caption, child); found.IsOk()) return found;
    return {};
}

inline CSettingDialog* FindModalSettingDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<CSettingDialog*>(window);
        if (dialog && dialog->IsModal()) return dialog;
    }
    return nullptr;
}
