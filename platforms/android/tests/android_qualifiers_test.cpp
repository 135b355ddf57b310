// Resource qualifiers: parts in any order placed in Android's order, each slot set once, the folder and
// file name split into type, qualifier and extension.
#include <gtest/gtest.h>

#include <string>

#include "platforms/android/android_qualifiers.h"
#include "port/text_codec.h"

namespace {

// Checks that qualifier text is parsed into ordered slots and composed again, and that a resource
// name is cut into type, qualifier and extension. Tables of cases go through the parse functions,
// and the parts are read back with Compose or GetSlot. A parse returns an empty text on success
// and the refused part on failure, so the checks compare texts instead of flags.
std::string U8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

struct QualifierCase {
    int mode;
    const char16_t* text;
    const char16_t* composed;  // null when the parse fails
    const char16_t* error;
};

}  // namespace

TEST(AndroidQualifiers, PartsArePlacedInAndroidOrderOrRefused) {
    // Parts may come in any order: "land-en" composes as "en-land". A bare "w600" gains its "dp",
    // while "w600px" is refused. In "hdpi-xhdpi" both parts want one slot, so the second is
    // reported. "armeabi-v7a" is a single value in ABI mode despite its dash, but in resource mode
    // the parse stops at "armeabi".
    const QualifierCase cases[] = {
        {kQualifierResource, u"en-rUS", u"en-rUS", u""},
        {kQualifierResource, u"rUS", nullptr, u"rUS"},
        {kQualifierResource, u"land-en", u"en-land", u""},
        {kQualifierResource, u"w600", u"w600dp", u""},
        {kQualifierResource, u"sw320dp-h480", u"sw320dp-h480dp", u""},
        {kQualifierResource, u"w600px", nullptr, u"w600px"},
        {kQualifierResource, u"hdpi-xhdpi", nullptr, u"xhdpi"},
        {kQualifierResource, u"mcc460-mnc00-zh", u"mcc460-mnc00-zh", u""},
        {kQualifierResource, u"v21-night-ZH", u"ZH-night-v21", u""},
        {kQualifierResource, u" port - hdpi ", u"port-hdpi", u""},
        {kQualifierResource, u"armeabi-v7a", nullptr, u"armeabi"},
        {kQualifierAbi, u"armeabi-v7a", u"armeabi-v7a", u""},
        {kQualifierAbi, u"en", nullptr, u"en"},
        {kQualifierResource, u"", u"", u""},
    };
    for (const QualifierCase& c : cases) {
        CQualifierParts parts(c.mode);
        const std::u16string error = ParseQualifierText(parts, c.text);
        EXPECT_EQ(U8(error), U8(c.error)) << U8(c.text);
        if (c.composed) {
            EXPECT_EQ(U8(parts.Compose()), U8(c.composed)) << U8(c.text);
        } else {
            // A failed parse keeps nothing, not even the parts accepted before the bad one, such
            // as "hdpi" in "hdpi-xhdpi".
            EXPECT_TRUE(parts.IsEmpty()) << U8(c.text);
            EXPECT_EQ(parts.Compose(), u"") << U8(c.text);
        }
    }
}

TEST(AndroidQualifiers, SlotsHoldTheJoinedPairs) {
    CQualifierParts parts;
    // The country and network codes share slot 0 and the language with its region shares slot 1,
    // although the text names the language first.
    ASSERT_EQ(ParseQualifierText(parts, u"zh-mcc460-mnc00"), u"");
    EXPECT_EQ(parts.GetSlot(0), u"mcc460-mnc00");
    EXPECT_EQ(parts.GetSlot(1), u"zh");
    ASSERT_EQ(ParseQualifierText(parts, u"en-rUS"), u"");
    EXPECT_EQ(parts.GetSlot(0), u"");  // the earlier parse's slots are gone
    EXPECT_EQ(parts.GetSlot(1), u"en-rUS");
}

TEST(AndroidQualifiers, NamesSplitIntoTypeQualifierAndExtension) {
    struct NameCase {
        const char16_t* name;
        const char16_t* type;
        const char16_t* extension;
        const char16_t* composed;
        const char16_t* error;
    };
    // The extension starts at the first dot, so "icon.9.png" gives "9.png". A folder in front is
    // dropped with either separator. A refused qualifier, as in "drawable-big", still leaves the
    // type filled.
    const NameCase cases[] = {
        {u"icon.9.png", u"icon", u"9.png", u"", u""},
        {u"values-en.xml", u"values", u"xml", u"en", u""},
        {u"res\\drawable-hdpi", u"drawable", u"", u"hdpi", u""},
        {u"img/logo-zh-hdpi.9.png", u"logo", u"9.png", u"zh-hdpi", u""},
        {u"a.b-c", u"a", u"b-c", u"", u""},  // the first "-" lies in the extension
        {u"drawable-big", u"drawable", u"", u"", u"big"},
    };
    for (const NameCase& c : cases) {
        CQualifierParts parts;
        std::u16string type, extension;
        EXPECT_EQ(U8(ParseResourceFolderName(parts, c.name, &type, &extension)), U8(c.error)) << U8(c.name);
        EXPECT_EQ(U8(type), U8(c.type)) << U8(c.name);
        EXPECT_EQ(U8(extension), U8(c.extension)) << U8(c.name);
        EXPECT_EQ(U8(parts.Compose()), U8(c.composed)) << U8(c.name);
    }
}

TEST(AndroidQualifiers, AbiRetryTakesTheWholeNameAsType) {
    CQualifierParts parts(kQualifierAbi);
    std::u16string type;
    // The last argument decides what a refused ABI means. With false, "foo" is returned as the
    // error; with true, "lib-foo" becomes the type and there is no error. A valid ABI such as
    // "x86_64" is split off even with true.
    EXPECT_EQ(ParseResourceFolderName(parts, u"lib-foo.so", &type, nullptr, false), u"foo");
    EXPECT_EQ(ParseResourceFolderName(parts, u"lib-foo.so", &type, nullptr, true), u"");
    EXPECT_EQ(type, u"lib-foo");
    EXPECT_EQ(ParseResourceFolderName(parts, u"native-x86_64.so", &type, nullptr, true), u"");
    EXPECT_EQ(type, u"native");
    EXPECT_EQ(parts.Compose(), u"x86_64");
}
