// A content-inserter library for the special-content dialog's tests: it records its one call, which the
// test reads back through recorded_call; "other_name" is the only other export.
#include <cstdint>
#include <string>

struct RecordedInserterCall {
    std::u16string className;
    std::u16string newName;
    void* window = nullptr;
    std::int64_t userParam = 0;
    int calls = 0;
};

namespace {
RecordedInserterCall g_call;
}

extern "C" __attribute__((visibility("default"))) void content_inserter(const char16_t* className,
                                                                       const char16_t* newName, void* window,
                                                                       std::int64_t userParam) {
    g_call.className = className;
    g_call.newName = newName;
    g_call.window = window;
    g_call.userParam = userParam;
    ++g_call.calls;
}

extern "C" __attribute__((visibility("default"))) RecordedInserterCall* recorded_call() { return &g_call; }
