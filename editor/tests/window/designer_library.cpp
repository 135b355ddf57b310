// An external designer for the tests; its answer depends on the user parameter: 0 new content with a
// variable and a logic constant, 1 empty content, 2 nothing, 3 a logic "true" then an empty logic value
// that ends the records. last_designer_call tells the class name and content it was called with.
#include <string>

namespace {

std::u16string g_seen;

// The zero-terminated strings one after another, ended by an empty string.
std::u16string Records(std::initializer_list<const char16_t*> strings) {
    std::u16string out;
    for (const char16_t* s : strings) out.append(s).push_back(u'\0');
    out.push_back(u'\0');
    return out;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char16_t* designer(const char16_t* className,
                                                                          const char16_t* content, void*,
                                                                          int userParam, const char16_t** members) {
    static std::u16string result, generated;
    g_seen = std::u16string(className) + u"|" + content;
    switch (userParam) {
        case 0:
            result = u"布局\"新\"";
            generated = Records({u"1", u"按钮", u"", u"", u"一个按钮", u"0", u"开", u"逻辑型", u"true", u""});
            break;
        case 1:
            result = u"";
            generated.clear();
            break;
        case 3:
            result = u"三";
            generated = Records({u"0", u"真值", u"逻辑型", u"true", u"", u"0", u"空值", u"逻辑型", u"", u"", u"1",
                                 u"不到", u"", u"", u""});
            break;
        default: return nullptr;
    }
    *members = generated.empty() ? nullptr : generated.c_str();
    return result.c_str();
}

extern "C" __attribute__((visibility("default"))) const char16_t* last_designer_call() { return g_seen.c_str(); }
