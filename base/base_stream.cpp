// The error code, error text and keystream of every stream.
#include "base/base_stream.h"

#include <cstring>

CBaseStream::CBaseStream() { m_cipherState.SetStep(0); }

// The error code is kept, so a stream that has failed still returns false here. The qualified call
// runs the base check, not an override.
bool CBaseStream::Reset() {
    DropCipher();
    return CBaseStream::Flush();
}

bool CBaseStream::Flush() { return m_errorCode == kStreamOk; }

void CBaseStream::SetErrorCode(int code) {
    m_errorCode = code;
    m_errorText.Free();
}

void CBaseStream::SetError(int code, const WCHAR* text) {
    m_errorCode = code;
    m_errorText.Assign(text);
}

void CBaseStream::SetCipherState(const CipherState* state) {
    if (state) {
        // The state is copied, so enciphering here does not advance the caller's own state.
        m_cipherState.SetSize(sizeof(CipherState));
        std::memcpy(m_cipherState.GetData(), state, sizeof(CipherState));
    } else {
        m_cipherState.Free();
    }
    // Any variant set earlier is lost, so it must be set after the state.
    m_cipherVariant = 0;
}

// The pointer leads into this stream's own buffer; do not keep it across SetCipherState or Reset.
CipherState* CBaseStream::GetCipherState() const {
    return IsEnciphered() ? reinterpret_cast<CipherState*>(m_cipherState.GetData()) : nullptr;
}

void CBaseStream::Crypt(void* bytes, std::int64_t n) {
    CipherState* state = GetCipherState();
    if (!state || n <= 0) return;
    if (m_cipherVariant)
        StreamCipherCryptV2(bytes, n, state);
    else
        Rc4Crypt(bytes, n, state);
}

void CBaseStream::AdvanceKeystream(std::int64_t n) {
    CipherState* state = GetCipherState();
    if (!state || n <= 0) return;
    // Chooses by variant just as Crypt does, so skipped and enciphered bytes move the same
    // keystream.
    if (m_cipherVariant)
        StreamCipherCryptV2(nullptr, n, state);
    else
        Rc4Skip(n, state);
}

void CBaseStream::DropCipher() {
    m_cipherState.Free();
    m_cipherVariant = 0;
}
