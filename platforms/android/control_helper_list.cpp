// The list of design-time control helpers and its identifier rules.
#include "platforms/android/control_helper_list.h"

#include <string_view>

#include "base/name_rules.h"
#include "plugin_api/com_query.h"

namespace {

// An identifier split at its last dot: the name and the version number (saturating).
struct VersionedId {
    std::u16string_view name;
    // An identifier without a dot keeps this default, so "name" and "name.1" have equal versions.
    std::uint64_t version = 1;
};

VersionedId SplitVersion(const WCHAR* identifier) {
    const std::u16string_view text(identifier);
    const std::size_t dot = text.rfind(u'.');
    VersionedId id{text, 1};
    if (dot == std::u16string_view::npos) return id;
    id.name = text.substr(0, dot);
    // Digits are added until the number passes UINT32_MAX and ignored after that, so a long
    // version cannot wrap around. "a.b.12" gives the name "a.b" and version 12.
    id.version = 0;
    for (WCHAR ch : text.substr(dot + 1))
        id.version = id.version > UINT32_MAX ? id.version : id.version * 10 + (ch - u'0');
    return id;
}

const WCHAR* IdentifierOf(IComWinControlHelper* helper) {
    const CWinControlHelperId* id = helper ? helper->GetHelperId() : nullptr;
    return id ? id->identifier : nullptr;
}

}  // namespace

void CControlHelperList::AddFromLibrary(IInterfaceQuerier* library) {
    // The group goes first, so its helper stays when the library's own one has the same name and
    // version.
    AddGroup(QueryComInterface<IComWinControlHelperGroup>(library));
    Add(QueryComInterface<IComWinControlHelper>(library));
}

void CControlHelperList::AddGroup(IComWinControlHelperGroup* group) {
    if (!group) return;
    const std::int64_t count = group->GetHelperCount();
    for (std::int64_t i = 0; i < count; ++i) Add(group->GetHelper(i));
}

bool CControlHelperList::Add(IComWinControlHelper* helper) {
    const WCHAR* identifier = IdentifierOf(helper);
    if (!identifier || !IsDottedAsciiIdentifier(identifier)) return false;
    const VersionedId offered = SplitVersion(identifier);
    for (std::size_t i = 0; i < m_helpers.size(); ++i) {
        // The views point into text held by the helpers, and the list stores plain pointers, so a
        // listed helper and its identifier must stay alive.
        const VersionedId listed = SplitVersion(IdentifierOf(m_helpers[i]));
        if (listed.name != offered.name) continue;
        if (offered.version <= listed.version) return false;
        Place(i, helper);
        return true;
    }
    // The limit concerns new names only; a higher version still replaces its predecessor in a full
    // list.
    if (m_helpers.size() >= kMaxHelpers) return false;
    m_helpers.push_back(nullptr);
    Place(m_helpers.size() - 1, helper);
    return true;
}

void CControlHelperList::Place(std::size_t position, IComWinControlHelper* helper) {
    m_helpers[position] = helper;
    // Numbers start at 1 in the upper 16 bits with the lower 16 clear: the first place gives
    // 0x10000, the last possible one 0x1FFF0000.
    helper->listNumber = static_cast<std::uint32_t>(position + 1) << 16;
}
