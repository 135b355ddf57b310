// The checks every plug-in library's host test makes: of its one export (the protocol word is set and
// the returned component is of the library's own class, derived from CComObject), of the interfaces its
// component answers and of the hosts it accepts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/service_interfaces.h"
#include "port/library.h"

// The suffix of this protocol's interface identifiers.
inline const std::string kInterfaceTag = "quarr_dev_test_ver_zsoft.1";

// An identifier of the same length and hash as the given one but another text: two neighbouring units
// traded so that 5a + b stays the same.
inline std::string SameHashOtherText(std::string text, std::size_t at) {
    text[at] = static_cast<char>(text[at] + 1);
    text[at + 1] = static_cast<char>(text[at + 1] - 5);
    return text;
}

struct InterfaceRow {
    std::string id;
    bool answered;
};

// The component answers exactly the rows marked answered. Forgeries of the last answered identifier are
// refused: another text of its length and hash, another hash, another length; and so is no identifier.
inline void ExpectAnswersOnly(CComObject* component, const std::vector<InterfaceRow>& rows) {
    ASSERT_NE(component, nullptr);
    std::string real;
    for (const InterfaceRow& row : rows) {
        const CComTypeId id = MakeComTypeId(row.id.c_str());
        EXPECT_EQ(component->QueryInterfaceById(&id) != nullptr, row.answered) << row.id;
        if (row.answered) real = row.id;
    }
    ASSERT_FALSE(real.empty());
    const CComTypeId exact = MakeComTypeId(real.c_str());
    const std::string lookAlike = SameHashOtherText(real, 5);
    const CComTypeId sameHash = MakeComTypeId(lookAlike.c_str());
    ASSERT_EQ(sameHash.hash, exact.hash);
    ASSERT_EQ(sameHash.length, exact.length);
    const CComTypeId forged[] = {sameHash, {exact.name, exact.length, exact.hash ^ 2},
                                 {exact.name, exact.length - 1, exact.hash}};
    for (const CComTypeId& id : forged) EXPECT_EQ(component->QueryInterfaceById(&id), nullptr) << real;
    EXPECT_EQ(component->QueryInterfaceById(nullptr), nullptr);
}

struct HostRow {
    int ideVersion, language, edition;
    bool accepted;
};

// The component's version interface answers 1 for each accepted host and 0 for the others.
inline void ExpectCompatibleHosts(CComObject* component, const std::vector<HostRow>& rows) {
    IComVersion* version = QueryComInterface<IComVersion>(component);
    ASSERT_NE(version, nullptr);
    for (const HostRow& row : rows)
        EXPECT_EQ(version->IsCompatibleHost(row.ideVersion, row.language, row.edition), row.accepted ? 1 : 0)
            << row.ideVersion << " " << row.language << " " << row.edition;
}

inline void ExpectPluginExport(const char* libraryPath, const char* componentClass) {
    std::string error;
    HMODULE module = LoadModule(libraryPath, &error);
    ASSERT_NE(module, nullptr) << error;
    auto exported = reinterpret_cast<PluginExportFunction>(GetModuleSymbol(module, kPluginExportName));
    ASSERT_NE(exported, nullptr);
    int protocol = -1;
    CComObject* object = exported(&protocol);
    EXPECT_EQ(protocol, 1);
    ASSERT_NE(object, nullptr);
    const CComTypeId own = MakeComTypeId(componentClass);
    const CComTypeId base = MakeComTypeId("CComObject");
    const CComTypeId other = MakeComTypeId("CComObjectS");
    EXPECT_TRUE(object->IsKindOf(&own));
    EXPECT_TRUE(object->IsKindOf(&base));
    EXPECT_FALSE(object->IsKindOf(&other));
    EXPECT_TRUE(IsSameComTypeId(*object->GetClassId(), own));
    EXPECT_EQ(object->GetObjectKind(), 2);
    FreeModule(module);
}
