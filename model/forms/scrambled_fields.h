// Scrambled stream fields: byte blocks and texts XORed with a running 32-bit key word that changes after
// every field with the field's plain content, so that each field depends on all fields before it; and
// the plain rectangle field. They read and write through streams, enciphered underneath when the
// stream is. Every operation returns true when the stream reports no error afterwards.
#pragma once

#include <cstdint>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/wstring.h"
#include "model/compact_text.h"
#include "model/hashed_name.h"

// XORs the whole little-endian words with the key word, the 1-3 trailing bytes with its low bytes.
void XorWithKeyWord(void* bytes, std::int64_t length, std::uint32_t key);

// An int32 length, then the block XORed with the key word.
bool ReadScrambledBlock(CMMem& block, CBaseInputStream& stream, std::uint32_t* key);
bool WriteScrambledBlock(const CMMem& block, CBaseOutputStream& stream, std::uint32_t* key);

// A text kept as a byte block: its UTF-16 units with their terminator (nothing for the empty text).
// Reading refuses a block that is not one terminated text (stream error -6).
// A block of the terminator alone is read as the empty text; a held one is written as it is.
bool ReadScrambledTextBlock(CCompactText& text, CBaseInputStream& stream, std::uint32_t* key);
bool WriteScrambledTextBlock(const CCompactText& text, CBaseOutputStream& stream, std::uint32_t* key);

// An int32 even byte length, then the UTF-16 units without terminator XORed with the key word.
// Reading an empty text leaves the caller's name as it was; a negative or odd length sets error -6.
bool ReadScrambledText(CHashedName& name, CBaseInputStream& stream, std::uint32_t* key);
bool WriteScrambledText(const WCHAR* text, CBaseOutputStream& stream, std::uint32_t* key);
// The same for a slot of the shared constant-text pool; a null slot or text is written as empty.
bool ReadScrambledPooledText(const WCHAR** slot, CBaseInputStream& stream, std::uint32_t* key);
bool WriteScrambledPooledText(const WCHAR* const* slot, CBaseOutputStream& stream, std::uint32_t* key);

// Four int32: left, top, right, bottom. ReadRect stores what it read even on a short read: the caller
// checks the stream's error code.
CBaseOutputStream& WriteRect(CBaseOutputStream& stream, const RECT& rect);
CBaseInputStream& ReadRect(CBaseInputStream& stream, RECT& rect);
