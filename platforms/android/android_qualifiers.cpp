// The qualifier parser: each pass walks the slots of the range once, placing the parts that fit in
// turn; a new pass starts while the last one placed something, so the parts may come in any order.
#include "platforms/android/android_qualifiers.h"

#include <vector>

#include "base/language_codes.h"

namespace {

// Splits a qualifier text into pieces, finds the slot each piece belongs to and stores it there,
// so that the slots can be written back in a fixed order. A file or folder name is first cut into
// path, type, qualifier and extension, and its qualifier then goes through the same parser. The
// mode chosen in Init decides which slots are tried and whether dashes separate pieces. An empty
// text means "does not fit" inside the parser, but "no error" in the results of the two parse
// functions.
constexpr int kAbiSlot = 18;
constexpr int kLanguageSlot = 1;

// An empty run is refused, so a bare "mcc" or "sw" does not count as a part with a number.
bool IsDigits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// "prefix" + digits, with or without "dp": the part with "dp"; empty when it does not fit.
std::u16string DensityPixels(std::u16string_view part, std::u16string_view prefix) {
    if (!StartsWith(part, prefix)) return {};
    std::u16string_view digits = part.substr(prefix.size());
    // Cuts "dp" only when something stands before it; "wdp" leaves "dp", which then fails the
    // digit test. "sw600" and "sw600dp" both become "sw600dp", while "hdpi" is refused for the
    // height slot and stays free for the density slot.
    if (digits.size() > 2 && digits.substr(digits.size() - 2) == u"dp") digits.remove_suffix(2);
    if (!IsDigits(digits)) return {};
    std::u16string out(part.substr(0, prefix.size() + digits.size()));
    return out + u"dp";
}

bool InValueList(int slot, std::u16string_view part) {
    const AndroidQualifierValue* list = AndroidQualifierValueLists[slot];
    // Slots without a list accept nothing here; FitPart handles them by rules before it gets this
    // far.
    if (!list) return false;
    for (; *list->text; ++list)
        if (part == list->text) return true;
    return false;
}

// The text the slot takes from the part at i (and maybe the part after it, then *taken is 2); empty
// when the part does not fit the slot.
std::u16string FitPart(int slot, const std::vector<std::u16string>& parts, std::size_t i, int* taken) {
    const std::u16string& part = parts[i];
    const std::u16string* next = i + 1 < parts.size() ? &parts[i + 1] : nullptr;
    *taken = 1;
    switch (slot) {
    case 0:
        // The prefix test comes first because it guarantees the three characters that substr(3)
        // skips.
        if (!StartsWith(part, u"mcc") || !IsDigits(std::u16string_view(part).substr(3))) return {};
        // A network code is taken only straight after its country code: "mcc310", "mnc004" fill
        // one slot as "mcc310-mnc004". An "mnc" piece on its own fits no slot.
        if (next && StartsWith(*next, u"mnc") && IsDigits(std::u16string_view(*next).substr(3))) {
            *taken = 2;
            return part + u"-" + *next;
        }
        return part;
    case kLanguageSlot:
        if (part.size() != 2 || !FindLanguageCode(part.c_str())) return {};
        // A region is "r" and two letters directly after the language, so "en", "rUS" become
        // "en-rUS". After "en", a piece such as "land" is left for its own slot.
        if (next && next->size() == 3 && (*next)[0] == u'r' && IsAsciiLetter((*next)[1]) &&
            IsAsciiLetter((*next)[2])) {
            *taken = 2;
            return part + u"-" + *next;
        }
        return part;
    case 3:
        return DensityPixels(part, u"sw");
    case 4:
        return DensityPixels(part, u"w");
    case 5:
        return DensityPixels(part, u"h");
    case 17:
        return part.size() > 1 && part[0] == u'v' && IsDigits(std::u16string_view(part).substr(1)) ? part
                                                                                                    : std::u16string();
    default:
        return InValueList(slot, part) ? part : std::u16string();
    }
}

std::vector<std::u16string> SplitParts(std::u16string_view text, bool atDashes) {
    std::vector<std::u16string> parts;
    // Trims blanks and control characters and drops pieces that end up empty, so "en--land" gives
    // "en" and "land". FitPart can thus use an empty text as its sign of refusal.
    auto add = [&](std::u16string_view piece) {
        while (!piece.empty() && piece.front() <= u' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() <= u' ') piece.remove_suffix(1);
        if (!piece.empty()) parts.emplace_back(piece);
    };
    // Outside the resource mode the text stays whole, since "arm64-v8a" holds a dash of its own.
    if (!atDashes) {
        add(text);
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t dash; (dash = text.find(u'-', start)) != std::u16string_view::npos; start = dash + 1)
        add(text.substr(start, dash - start));
    add(text.substr(start));
    return parts;
}

}  // namespace

void CQualifierParts::Init(int mode) {
    m_mode = mode;
    if (mode == kQualifierResource) {
        m_firstSlot = 0;
        m_lastSlot = 17;
    } else if (mode == kQualifierAbi) {
        m_firstSlot = m_lastSlot = kAbiSlot;
    } else {
        // An unknown mode gets an empty range: the loops over the slots do nothing, and a parse
        // fails at its first piece.
        m_firstSlot = 0;
        m_lastSlot = -1;
    }
    // Clears every slot, not just the new range, because the range before may have been another
    // one; Reset can then limit itself to the current range.
    for (std::u16string& slot : m_slots) slot.clear();
    m_empty = true;
}

void CQualifierParts::Reset() {
    for (int slot = m_firstSlot; slot <= m_lastSlot; ++slot) m_slots[slot].clear();
    m_empty = true;
}

std::u16string CQualifierParts::Compose() const {
    std::u16string out;
    if (m_empty) return out;
    for (int slot = m_firstSlot; slot <= m_lastSlot; ++slot) {
        if (m_slots[slot].empty()) continue;
        if (!out.empty()) out += u'-';
        out += m_slots[slot];
    }
    return out;
}

std::u16string ParseQualifierText(CQualifierParts& parts, std::u16string_view text) {
    // The slots are cleared before the text is read, so the text must not be a view of one of
    // them.
    parts.Reset();
    const std::vector<std::u16string> pieces = SplitParts(text, parts.m_mode == kQualifierResource);
    std::vector<bool> placed(pieces.size(), false);
    std::size_t remaining = pieces.size();
    auto fail = [&](const std::u16string& part) {
        parts.Reset();
        return part;
    };
    while (remaining) {
        bool placedInPass = false;
        std::size_t i = 0;
        while (i < pieces.size() && placed[i]) ++i;
        // For "land-en-rUS" the first pass puts "land" in slot 8 and finds no later slot for "en";
        // the second starts again at slot 0 and puts "en-rUS" in slot 1. Compose then gives
        // "en-rUS-land".
        for (int slot = parts.m_firstSlot; slot <= parts.m_lastSlot && i < pieces.size(); ++slot) {
            int taken = 1;
            std::u16string fit = FitPart(slot, pieces, i, &taken);
            if (fit.empty()) continue;
            // A pass visits each slot once, so a filled slot was filled by an earlier pass: in
            // "port-land" the second pass stops here and reports "land".
            if (!parts.m_slots[slot].empty()) return fail(pieces[i]);
            parts.m_slots[slot] = std::move(fit);
            parts.m_empty = false;
            placedInPass = true;
            // Pieces are placed from the front without gaps, so a following piece that was taken
            // along cannot have been placed before.
            for (int k = 0; k < taken; ++k) placed[i + k] = true;
            remaining -= taken;
            while (i < pieces.size() && placed[i]) ++i;
        }
        // Each pass places a piece or ends the parse here, so the loop cannot run forever.
        // Something remains, so i is a valid index.
        if (!placedInPass) return fail(pieces[i]);
    }
    return {};
}

std::u16string_view ResourceFileExtension(std::u16string_view fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    std::size_t start = dot;
    // In "icon.9.png" the last dot is at 6 and ".9" starts at 4, so the extension is "9.png".
    if (fileName.substr(dot) == u".png" && dot >= 2 && fileName.substr(dot - 2, 2) == u".9") start = dot - 2;
    return fileName.substr(start + 1);
}

std::u16string ParseResourceFolderName(CQualifierParts& parts, std::u16string_view name, std::u16string* type,
                                       std::u16string* extension, bool retry) {
    const std::size_t separator = name.find_last_of(u"/\\");
    if (separator != std::u16string_view::npos) name.remove_prefix(separator + 1);
    const std::u16string_view ext = ResourceFileExtension(name);
    const std::size_t stem = ext.empty() ? name.size() : name.size() - ext.size() - 1;
    if (extension) extension->assign(ext);
    std::size_t dash = name.find(u'-');
    // A dash inside the extension does not start a qualifier; putting it at the stem's end marks
    // the name as having none.
    if (dash == std::u16string_view::npos || dash >= stem) dash = stem;
    if (type) type->assign(name.substr(0, dash));
    if (dash >= stem) {
        parts.Reset();
        return {};
    }
    // For "native-x86.so" the dash is at 6 and the stem ends at 10, which leaves the three
    // characters "x86".
    std::u16string error = ParseQualifierText(parts, name.substr(dash + 1, stem - dash - 1));
    // In the ABI mode "my-lib.so" first gives the type "my" and the error "lib"; with retry the
    // type becomes "my-lib" and the slots stay empty.
    if (!error.empty() && parts.GetMode() != kQualifierResource && retry) {
        if (type) type->assign(name.substr(0, stem));
        parts.Reset();
        return {};
    }
    return error;
}
