// The protocol's identifiers and queries: interface records carry the edition's tag and the same hash
// as the hashed constant texts, and a query answers only an identifier equal in hash, length and text.
#include <gtest/gtest.h>

#include <string>

#include "base/hashed_text.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/owner_interfaces.h"

namespace {

// Has three bases, so each interface lies at its own place within the object and a query has to
// return the matching part.
class CVersionOnly : public CComObject, public IComVersion, public IComIDEMisc {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComVersion, IComIDEMisc>(this, id);
    }
    INT_PTR IsCompatibleHost(int, int, int) override { return 1; }
};

}  // namespace

// The values are written out in full, so a change to any constant that hosts and plug-ins must
// agree on fails here.
TEST(PluginProtocol, EditionConstants) {
    EXPECT_STREQ(kPluginExportName, "GetQCom_quarr_dev_test_ver_zsoft");
    EXPECT_STREQ(kEditionTag, "quarr_dev_test_ver_zsoft");
    EXPECT_EQ(std::u16string(kPluginModuleSuffix), u".tcm_f_64");
    EXPECT_EQ(kEditionNumber, 1);
}

TEST(PluginProtocol, InterfaceIdentifiersCarryTheTagAndTheTextHash) {
    const struct {
        const CComTypeId& id;
        const char16_t* text;
    } cases[] = {
        {IComLibInfo::kInterfaceId, u"IComLibInfoquarr_dev_test_ver_zsoft.1"},
        {IComLibLoadAndUnLoad::kInterfaceId, u"IComLibLoadAndUnLoadquarr_dev_test_ver_zsoft.1"},
        {IComPluginOwner::kInterfaceId, u"IComPluginOwnerquarr_dev_test_ver_zsoft.1"},
    };
    // The name is read by its length and widened character by character, which works because
    // identifiers are plain ASCII. Its stored hash must equal the one computed from the wide text.
    for (const auto& c : cases) {
        const std::u16string text = c.text;
        EXPECT_EQ(std::u16string(c.id.name, c.id.name + c.id.length), text);
        EXPECT_EQ(c.id.hash, HashWideText(c.text));
    }
}

TEST(PluginProtocol, QueriesAnswerOnlyTheSameIdentifier) {
    CVersionOnly object;
    IInterfaceQuerier* querier = &object;
    // The expected pointers are cast to the interface, since its address may differ from that of
    // the object.
    EXPECT_EQ(QueryComInterface<IComVersion>(querier), static_cast<IComVersion*>(&object));
    EXPECT_EQ(QueryComInterface<IComIDEMisc>(querier), static_cast<IComIDEMisc*>(&object));
    EXPECT_EQ(QueryComInterface<IComLibInfo>(querier), nullptr);
    EXPECT_EQ(QueryComInterface<IComVersion>(nullptr), nullptr);
    EXPECT_EQ(querier->QueryInterfaceById(nullptr), nullptr);

    // Another edition's identifier of the same interface, and a record with a borrowed hash.
    const CComTypeId otherEdition = MakeComTypeId("IComVersionperson_qdev.1");
    EXPECT_EQ(querier->QueryInterfaceById(&otherEdition), nullptr);
    CComTypeId forged = MakeComTypeId("IComVersionquarr_dev_test_ver_zsoft.2");
    // The two identifiers differ only in their last character, so they have equal length; with the
    // hash borrowed as well, only the comparison of the text can refuse this one.
    forged.hash = IComVersion::kInterfaceId.hash;
    EXPECT_EQ(querier->QueryInterfaceById(&forged), nullptr);
    // A separately made record with equal contents is answered, so callers need not pass the
    // interface's own kInterfaceId object.
    const CComTypeId copy = MakeComTypeId("IComVersionquarr_dev_test_ver_zsoft.1");
    EXPECT_NE(querier->QueryInterfaceById(&copy), nullptr);
}
