// The file-names dialog without its window: the relative-path box kept in the history options at every
// click, the chosen files, and the text they are inserted as.
#pragma once

#include <string>
#include <vector>

#include "editor/dialogs/editor_dialog_script.h"

class CNEHistorySetting;

class CInsertFileNameForm : public CEditorDialogForm {
public:
    enum ControlId { kIdRelativePath = 1042 };

    explicit CInsertFileNameForm(CNEHistorySetting& history) : m_history(history) {}

    bool IsRelativePath() const;
    // A click on the box: its new state is stored at once.
    void OnRelativePathClicked(bool checked);

    std::vector<std::u16string> files;  // the chosen files, full paths

private:
    CNEHistorySetting& m_history;
};

// The text the chosen files are inserted as: each a quoted text literal, one blank between; with
// relative set and the folder of a saved document, each relative to that folder (a file whose relative
// path is empty contributes nothing).
std::u16string BuildFileNamesText(const std::vector<std::u16string>& files, bool relative,
                                  const std::u16string& documentFolder);
