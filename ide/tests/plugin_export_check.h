// The check every plug-in library's test makes of its one export: the protocol word is set and the
// returned component is of the library's own class, derived from CComObject.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/com_object.h"
#include "plugin_api/service_interfaces.h"
#include "port/library.h"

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
