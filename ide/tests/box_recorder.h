// A message-box host for the tests: every box's text is kept (UTF-8) and no window opens; the toolkit's
// boxes answer the scripted buttons in turn, then 0.
#pragma once

#include <string>
#include <vector>

#include "ide/shell/app_messages.h"
#include "port/text_codec.h"

class CBoxRecorder : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR* text, const WCHAR*, long) override {
        Keep(text);
        return next < answers.size() ? answers[next++] : 0;
    }
    void ShowDetailMessageBox(const WCHAR* text, const WCHAR*, int) override { Keep(text); }

    std::vector<std::string> texts;
    std::vector<int> answers;
    std::size_t next = 0;

private:
    void Keep(const WCHAR* text) {
        const std::u16string wide(text ? text : u"");
        texts.push_back(Utf16ToUtf8(wide.data(), wide.size()));
    }
};
