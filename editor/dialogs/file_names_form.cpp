/*
 * Keeps the relative-path choice in the history options and joins the chosen files into one line
 * of quoted literals.
 */
#include "editor/dialogs/file_names_form.h"

#include "base/file_path.h"
#include "editor/ne_history_setting.h"
#include "model/literal_text.h"

bool CInsertFileNameForm::IsRelativePath() const { return m_history.ins_file_rel_path != 0; }

void CInsertFileNameForm::OnRelativePathClicked(bool checked) { m_history.ins_file_rel_path = checked ? 1 : 0; }

std::u16string BuildFileNamesText(const std::vector<std::u16string>& files, bool relative,
                                  const std::u16string& documentFolder) {
    std::u16string text;
    for (const std::u16string& file : files) {
        CWString path, quoted;
        path.Assign(file.c_str());
        // path already holds the full name, which stays in use when relative is off or the
        // document has no folder.
        if (relative && !documentFolder.empty()) MakeRelativeFilePath(documentFolder.c_str(), file.c_str(), path);
        // Skipping before the blank is added avoids a doubled separator.
        if (path.IsEmpty()) continue;
        if (!text.empty()) text += u' ';
        text += QuoteTextLiteral(path.GetText(), quoted);
    }
    return text;
}
