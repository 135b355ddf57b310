// CPrgAttribute: one "@name = value" record of a program element, kept by value in the element.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/compact_text.h"
#include "model/hashed_name.h"

// Record flags: the value is shown hidden in the editor.
inline constexpr std::uint32_t PRG_ATTR_RECORD_HIDDEN = 0x1;

class CPrgAttribute {
public:
    CPrgAttribute() = default;
    ~CPrgAttribute() { SetParsedValue(nullptr); }
    CPrgAttribute(const CPrgAttribute&) = delete;
    CPrgAttribute& operator=(const CPrgAttribute&) = delete;

    // The attribute's id, copied from its source when records are copied; 0 for a record made by name.
    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    bool IsValueHidden() const { return (m_flags & PRG_ATTR_RECORD_HIDDEN) != 0; }

    // The name with its leading "@".
    const WCHAR* GetName() const { return m_name.GetText(); }
    std::uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(const WCHAR* name) { m_name.SetText(name); }
    bool HasName(const WCHAR* name, std::uint32_t hash) const { return m_name.Equals(name, hash); }

    // The value as written (often a quoted literal).
    const WCHAR* GetValue() const { return m_value.GetText(); }
    void SetValue(const WCHAR* value);
    // Stores the text written as a quoted literal.
    void SetValueQuoted(const WCHAR* text);

    // A cached parsed form of the value, owned by the record.
    CCommonBaseWithDestroyer* GetParsedValue() const { return m_parsedValue; }
    // Destroys the previous parsed form and keeps this one.
    void SetParsedValue(CCommonBaseWithDestroyer* parsed);

    // Trims characters up to U+0020 from both ends of the name and the value.
    void TrimTexts();
    // Destroys the parsed form and empties everything.
    void Clear();
    // Id, flags, name and value of the source; the parsed form is not copied.
    void CopyFrom(const CPrgAttribute& source);

    // Literal-aware readings.
    // The name is empty or begins with "//".
    bool IsEmptyOrCommentedOut() const;
    // True for an empty value, else whether the trimmed value is exactly 真.
    bool GetBoolValue() const;

    // The binary record: the name's hash, then the name and the value keyed by a word made from the hash.
    // Neither id nor flags are in it; the element record carries them. A stored hash that is not the
    // name's sets stream error -6.
    bool SaveToStream(CBaseOutputStream& stream) const;
    bool LoadFromStream(CBaseInputStream& stream);

private:
    friend class PrgPackedCodec;

    // Records are kept by value and moved bytewise as their list grows: every field is a plain value
    // or an owning pointer.
    CHashedName m_name;
    std::int32_t m_id = 0;
    CCompactText m_value;
    CCommonBaseWithDestroyer* m_parsedValue = nullptr;
    std::uint32_t m_flags = 0;
};
