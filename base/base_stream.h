// CBaseStream: what input and output streams share: the sticky error code and its text, the optional
// keystream that enciphers every byte passing through, and the flag word read by serialised objects.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/mem.h"
#include "base/stream_cipher.h"
#include "base/wstring.h"

// Error codes of streams. Once set, reads deliver nothing and writes and skips fail.
inline constexpr int kStreamOk = 0;
inline constexpr int kStreamShortRead = -2;  // fewer bytes than required, or a negative length read
inline constexpr int kStreamWriteFailed = -3;
inline constexpr int kStreamBadSkip = -4;
inline constexpr int kStreamNoMemory = -5;
inline constexpr int kStreamMalformed = -6;

// Bits of the flag word.
inline constexpr std::uint32_t kStreamFlagDeclarationsOnly = 1;
inline constexpr std::uint32_t kStreamFlagMemoryCopy = 2;  // an in-memory copy of an object

class CBaseStream : public CCommonBaseWithDestroyer {
public:
    CBaseStream();
    CBaseStream(const CBaseStream&) = delete;
    CBaseStream& operator=(const CBaseStream&) = delete;

    // Drops the keystream and ends with Flush.
    virtual bool Reset();
    // True while the error code is 0.
    virtual bool Flush();

    int GetErrorCode() const { return m_errorCode; }
    const WCHAR* GetErrorText() const { return m_errorText.GetText(); }
    // Sets the code and empties the error text.
    void SetErrorCode(int code);
    // Sets the code and replaces the error text (an empty text leaves it empty).
    void SetError(int code, const WCHAR* text);

    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }

    // Encipherment: on exactly while a state is installed. Installing or removing a state selects RC4;
    // a caller that wants the modified keystream sets a non-zero variant afterwards.
    bool IsEnciphered() const { return m_cipherState.GetSize() == sizeof(CipherState); }
    void SetCipherState(const CipherState* state);
    CipherState* GetCipherState() const;
    std::int64_t GetCipherVariant() const { return m_cipherVariant; }
    void SetCipherVariant(std::int64_t variant) { m_cipherVariant = variant; }
    // XORs bytes with the keystream of the variant in use; nothing when not enciphered.
    void Crypt(void* bytes, std::int64_t n);
    // Consumes n keystream bytes without data, as enciphering n bytes would.
    void AdvanceKeystream(std::int64_t n);

protected:
    void DropCipher();

private:
    int m_errorCode = kStreamOk;
    CWString m_errorText;
    CMMem m_cipherState;
    std::int64_t m_cipherVariant = 0;
    std::uint32_t m_flags = 0;
};
