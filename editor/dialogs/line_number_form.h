// The line-number dialog without its window: the prompt with the document's last line and the line a
// typed number goes to.
#pragma once

#include <cstdint>
#include <string>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/form_error.h"

class CLineNumberForm : public CEditorDialogForm {
public:
    enum ControlId { kIdPrompt = 2078, kIdNumber = 2077 };

    explicit CLineNumberForm(std::int64_t lastLineNumber) : m_lastLine(lastLineNumber) {}

    // "请输入所欲跳转到的行号(1到n):".
    std::u16string Prompt() const;
    // The line for the typed text: its leading number limited to 1 ... the last line (no number counts
    // as 0); false with the error for an empty text.
    bool Confirm(const std::u16string& text, EditorFormError& error);
    std::int64_t ChosenLine() const { return m_chosen; }
    // For a script: the line the user chose.
    void SetChosenLine(std::int64_t line) { m_chosen = line; }

private:
    std::int64_t m_lastLine;
    std::int64_t m_chosen = 0;
};
