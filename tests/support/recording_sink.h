// A message sink for tests of the build's steps: keeps every message with its element and kind.
#pragma once

#include <string>
#include <vector>

#include "model/compile/compile_helper.h"

class CRecordingSink : public IMessageOuter {
public:
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override {
        CountMessage(kind);
        messages.push_back({element, kind, text ? text : u""});
        return 0;
    }

    struct Message {
        CPrgElement* element;
        int kind;
        std::u16string text;
    };
    std::vector<Message> messages;
};
