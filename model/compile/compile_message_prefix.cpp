// The kind and element prefix of compile messages.
#include "model/compile/compile_message_prefix.h"

#include "model/prg_element.h"

// Builds the message by appending in order, so whatever out already holds stays in front.
void FormatCompileMessage(const CPrgElement* element, int kind, const WCHAR* text, CWString& out) {
    const WCHAR* kindWord = kind == kCompileMessageWarning ? u"警告"
                            : kind == kCompileMessageError ? u"错误"
                                                           : nullptr;
    if (kindWord) out.Append(kindWord);
    if (element && !IsEmptyText(element->GetName())) {
        out.Append(u"<");
        out.Append(element->GetName());
        out.Append(u">: ");
    } else if (kindWord) {
        // Reached only with a kind word: an information message without a named element is the
        // bare text.
        out.Append(u": ");
    }
    out.Append(text);
}
