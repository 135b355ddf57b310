// What the welcome page posts to the IDE: a number asks for the page's data (the number is the
// request's word; 0 is ignored), an array of two strings ["command", "argument"] is a page command.
// The page posts either as JSON text; anything else, or a text beyond the size limit, is no message.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::size_t kMaxWelcomeMessageUnits = 32768;

struct CWelcomePageMessage {
    enum Kind { kNone, kDataRequest, kCommand };
    Kind kind = kNone;
    std::int64_t requestWord = 0;
    std::u16string command;
    std::u16string argument;
};

CWelcomePageMessage ParseWelcomePageMessage(const std::u16string& text);
