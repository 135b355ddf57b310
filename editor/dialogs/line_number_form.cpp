#include "editor/dialogs/line_number_form.h"

#include <algorithm>

#include "base/wstring.h"
#include "editor/dialogs/form_text.h"

namespace {

// The leading signed decimal number of the text, saturated far beyond any line count; 0 for none.
std::int64_t LeadingNumber(const std::u16string& text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), INT64_MAX / 16);
    return negative ? -value : value;
}

}  // namespace

std::u16string CLineNumberForm::Prompt() const {
    CWString text;
    text.Format(u"请输入所欲跳转到的行号(1到%I64d):", m_lastLine);
    return text.GetText();
}

bool CLineNumberForm::Confirm(const std::u16string& text, EditorFormError& error) {
    const std::u16string trimmed = TrimBlanks(text);
    if (trimmed.empty()) return error = {u"请输入所欲跳转到的行号", kIdNumber}, false;
    m_chosen = std::clamp<std::int64_t>(LeadingNumber(trimmed), 1, std::max<std::int64_t>(m_lastLine, 1));
    return true;
}
