// Reading and writing stored texts.
#include "model/stored_text.h"

bool WriteStoredText(CBaseOutputStream& stream, const WCHAR* text, std::int64_t length) {
    if (!text || length <= 0) return stream.WriteInt32(0);
    // The count takes in the terminator: two units are stored as 6, then 4 bytes of text and 2 of
    // terminator. The terminator is written on its own, so the text passed in needs none.
    const std::int64_t bytes = (length + 1) * 2;
    static constexpr WCHAR kTerminator = 0;
    return stream.WriteInt32(static_cast<std::int32_t>(bytes)) && stream.Write(text, length * 2) &&
           stream.Write(&kTerminator, 2);
}

bool ReadStoredText(CBaseInputStream& stream, CWString& text) {
    if (!text.ReadFrom(stream)) {
        text.Free();
        return false;
    }
    const std::int64_t size = text.GetSize();
    if (size == 0) return true;
    if (size % 2 == 0 && text.GetText()[size / 2 - 1] == 0) return true;
    // The read itself succeeded, so the error has to be set here.
    text.Free();
    stream.SetErrorCode(kStreamMalformed);
    return false;
}
