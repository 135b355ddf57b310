/*
 * Builds the prompt and turns typed text into a line number within the document.
 */
#include "editor/dialogs/line_number_form.h"

#include <algorithm>

#include "base/wstring.h"
#include "editor/dialogs/form_text.h"

std::u16string CLineNumberForm::Prompt() const {
    CWString text;
    text.Format(u"请输入所欲跳转到的行号(1到%I64d):", m_lastLine);
    return text.GetText();
}

bool CLineNumberForm::Confirm(const std::u16string& text, EditorFormError& error) {
    const std::u16string trimmed = TrimBlanks(text);
    if (trimmed.empty()) return error = {u"请输入所欲跳转到的行号", kIdNumber}, false;
    m_chosen = std::clamp<std::int64_t>(LeadingInteger(trimmed), 1, std::max<std::int64_t>(m_lastLine, 1));
    return true;
}
