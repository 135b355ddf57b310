// Conversion between stored ('\'-separated, UTF-16) and system ('/'-separated, UTF-8) paths.
#include "port/os_path.h"

#include "port/text_codec.h"

// Converts paths by changing the encoding and swapping every separator. The UTF-16 variants go
// through ToOsPath and back, so they follow the same rules as the UTF-8 form.
std::string ToOsPath(const char16_t* path) {
    if (!path) return {};
    std::size_t n = 0;
    while (path[n]) ++n;
    std::string out = Utf16ToUtf8(path, n);
    // Swapping single bytes cannot damage other characters: in UTF-8 every byte of a multi-byte
    // character is 0x80 or above.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::u16string FromOsPath(const std::string& path) {
    std::u16string out = Utf8ToUtf16(path.data(), path.size());
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::u16string ToOsPathText(const char16_t* path) {
    const std::string os = ToOsPath(path);
    return Utf8ToUtf16(os.data(), os.size());
}

std::u16string ToOsFolderText(const char16_t* folder) {
    std::u16string text = ToOsPathText(folder);
    while (text.size() > 1 && text.back() == u'/') text.pop_back();
    return text;
}
