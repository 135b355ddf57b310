// MD5 digests as text of 32 lower-case hexadecimal digits, used to fingerprint texts such as a
// project's custom command lines. Not for signatures: packages are signed over SHA-512.
#pragma once

#include <cstdint>

#include "base/wstring.h"

struct evp_md_ctx_st;

// One digest in progress; it belongs to one caller and one digest.
class CMd5Context {
public:
    CMd5Context();
    ~CMd5Context();
    CMd5Context(const CMd5Context&) = delete;
    CMd5Context& operator=(const CMd5Context&) = delete;

    evp_md_ctx_st* Handle() const { return m_ctx; }

private:
    evp_md_ctx_st* m_ctx;
};

// Adds bytes to the digest.
void Md5Update(CMd5Context& context, const void* bytes, std::int64_t length);
// Finishes the digest: 32 lower-case hexadecimal digits and a terminating zero in out.
void Md5FinalHex(CMd5Context& context, char out[33]);
// The digest of a text's UTF-16 code units (two bytes each, little-endian, without the terminator) as
// 32 lower-case hexadecimal digits in out; an empty text gives the empty text. Returns out's text.
const WCHAR* HashCommandLineText(const WCHAR* text, CWString& out);
