// Android resource qualifiers: the parts appended to a resource folder or file name after its type
// ("values-en-rUS", "drawable-land-hdpi", "native-x86.so"). The parser takes the parts in any order and
// places each in its slot; the composer writes them back in Android's order.
#pragma once

#include <cstdint>
#include <string>

#include "platforms/android/android_qualifier_values.h"
#include "port/win_types.h"

// Which slots a parse may fill.
enum QualifierMode : int {
    kQualifierResource = 0,  // slots 0 ... 17
    kQualifierAbi = 1,       // slot 18 only
};

class CQualifierParts {
public:
    explicit CQualifierParts(int mode = kQualifierResource) { Init(mode); }

    // Sets the mode and its slot range and empties the slots.
    void Init(int mode);
    // Empties the slots of the range.
    void Reset();
    // The qualifier text in slot order joined by "-"; empty when no slot is set.
    std::u16string Compose() const;

    int GetMode() const { return m_mode; }
    int GetFirstSlot() const { return m_firstSlot; }
    int GetLastSlot() const { return m_lastSlot; }
    bool IsEmpty() const { return m_empty; }
    const std::u16string& GetSlot(int slot) const { return m_slots[slot]; }

private:
    friend std::u16string ParseQualifierText(CQualifierParts& parts, std::u16string_view text);

    int m_mode = kQualifierResource;
    int m_firstSlot = 0, m_lastSlot = 17;
    bool m_empty = true;
    std::u16string m_slots[kAndroidQualifierPartCount];
};

// Parses a qualifier text into the parts: empty on success, else the first part that could not be
// placed (the parts are then empty).
std::u16string ParseQualifierText(CQualifierParts& parts, std::u16string_view text);

// A resource folder or file name (a path: the part after the last "/" or "\"): its type before the
// first "-", the qualifier text up to the extension (".9.png" counts as one extension) parsed into the
// parts. Empty on success, else the part that could not be placed. With retry, a name whose qualifier
// does not parse outside the resource mode is taken whole as its type.
std::u16string ParseResourceFolderName(CQualifierParts& parts, std::u16string_view name,
                                       std::u16string* type = nullptr, std::u16string* extension = nullptr,
                                       bool retry = false);

// The extension of a file name without its dot (".9.png" as "9.png"); empty without one.
std::u16string_view ResourceFileExtension(std::u16string_view fileName);
