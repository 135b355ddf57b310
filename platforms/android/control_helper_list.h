// CControlHelperList: the design-time control helpers of every loaded library, one per identifier
// (the highest version wins, at the place where the identifier was first listed), each numbered by
// its place for the keys of its data on controls.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin_api/control_helper.h"

class CControlHelperList {
public:
    static constexpr std::size_t kMaxHelpers = 8191;

    // Adds what the library offers: its helper group, then a helper of its own.
    void AddFromLibrary(IInterfaceQuerier* library);
    // Adds each helper of the group in turn.
    void AddGroup(IComWinControlHelperGroup* group);
    // A helper whose identifier is no valid versioned identifier is ignored; one whose identifier
    // without its version is listed already replaces that helper only when its version is higher; any
    // other is appended while the list holds fewer than kMaxHelpers. True when the list changed.
    bool Add(IComWinControlHelper* helper);
    void Clear() { m_helpers.clear(); }

    std::size_t GetCount() const { return m_helpers.size(); }
    IComWinControlHelper* GetAt(std::size_t index) const { return m_helpers[index]; }
    IComWinControlHelper* const* GetItems() const { return m_helpers.data(); }

private:
    void Place(std::size_t position, IComWinControlHelper* helper);

    std::vector<IComWinControlHelper*> m_helpers;
};
