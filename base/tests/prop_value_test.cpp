// Typed values: conversions by kind, equality, owned copies, and the boolean words.
#include "base/prop_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/wstring.h"

namespace {

CPropValue Int(std::int32_t v) {
    CPropValue value;
    value.SetInt(v);
    return value;
}
CPropValue Int64(std::int64_t v) {
    CPropValue value;
    value.SetInt64(v);
    return value;
}
CPropValue Real(double v) {
    CPropValue value;
    value.SetReal(v);
    return value;
}
CPropValue Bool(bool v) {
    CPropValue value;
    value.SetBool(v);
    return value;
}
CPropValue Text(const char16_t* v) {
    CPropValue value;
    value.SetText(v);
    return value;
}
CPropValue Narrow(const char* v) {
    CPropValue value;
    value.SetNarrowText(v);
    return value;
}
CPropValue Block(const char* bytes, std::int32_t n) {
    CPropValue value;
    value.SetBlock(bytes, n);
    return value;
}

// The string is built before the local buffer goes away, so a result that points into it is still
// valid in the comparisons.
std::u16string TextOf(const CPropValue& value) {
    WCHAR buffer[CPropValue::kTextBufferUnits];
    return value.ToText(buffer);
}

}  // namespace

TEST(ParseBoolWord, WordsAndTheirTruth) {
    struct Case {
        const char16_t* text;
        bool word, truth;
    };
    // A null or empty word counts as true. Matching is exact: "True", " 1" and "10" are no words,
    // and truth then comes back false.
    const Case cases[] = {
        {nullptr, true, true},   {u"", true, true},      {u"1", true, true},      {u"true", true, true},
        {u"真", true, true},     {u"0", true, false},    {u"false", true, false}, {u"假", true, false},
        {u"True", false, false}, {u"yes", false, false}, {u" 1", false, false},   {u"10", false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected truth shows that ParseBoolWord sets it for
        // non-words too.
        bool truth = !c.truth;
        EXPECT_EQ(ParseBoolWord(c.text, truth), c.word) << (c.text ? c.text[0] : 0);
        EXPECT_EQ(truth, c.truth);
    }
}

TEST(CPropValue, ConversionsByKind) {
    struct Case {
        const char* name;
        CPropValue value;
        std::int64_t asInt;
        double asDouble;
        bool asBool;
        std::u16string asText;
    };
    const Case cases[] = {
        {"empty", CPropValue(), 0, 0, false, u""},
        {"int", Int(-42), -42, -42, true, u"-42"},
        {"int zero", Int(0), 0, 0, false, u"0"},
        {"int64", Int64(-9000000000), -9000000000, -9e9, true, u"-9000000000"},
        {"real", Real(-2.75), -2, -2.75, true, u"-2.75"},
        {"tiny real", Real(1e-7), 0, 1e-7, false, u"0"},
        {"real 0.1", Real(0.1), 0, 0.1, true, u"0.1"},
        {"large real", Real(1e300), INT64_MAX, 1e300, true, u"1E+300"},
        {"bool", Bool(true), 1, 1, true, u"1"},
        {"text true", Text(u"true"), 0, 0, false, u"true"},
        {"text number", Text(u" 12.5x"), 12, 12.5, false, u" 12.5x"},
        {"text one", Text(u"1"), 1, 1, true, u"1"},
        {"narrow", Narrow(" -7.5"), -7, -7.5, false, u""},
        {"narrow one", Narrow("1"), 1, 1, true, u""},
        {"block", Block("12", 2), 0, 0, false, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToInt64(), c.asInt) << c.name;
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.asDouble) << c.name;
        EXPECT_EQ(c.value.ToBool(), c.asBool) << c.name;
        EXPECT_EQ(TextOf(c.value), c.asText) << c.name;
    }
    // Casting NaN or a value beyond the range to an integer is undefined in C++, so ToInt64 has to
    // deal with both before a cast.
    EXPECT_EQ(Real(std::numeric_limits<double>::quiet_NaN()).ToInt64(), 0);
    EXPECT_EQ(Real(-1e300).ToInt64(), INT64_MIN);
}

TEST(CPropValue, EqualityIsDecidedByKind) {
    struct Case {
        const char* name;
        CPropValue a, b;
        bool equal;
    };
    // 1.0 and 1.0000005 differ by 5e-7 and are equal; 1.00001 is 1e-5 away and is not. The kind
    // counts too: Int(1) and Bool(true) differ although both convert to 1, and an empty text is
    // not an empty value.
    const Case cases[] = {
        {"ints", Int(3), Int(3), true},
        {"different ints", Int(3), Int(4), false},
        {"int64s", Int64(1LL << 40), Int64(1LL << 40), true},
        {"reals within 1e-6", Real(1.0), Real(1.0000005), true},
        {"reals apart", Real(1.0), Real(1.00001), false},
        {"bools", Bool(true), Bool(true), true},
        {"texts", Text(u"中a"), Text(u"中a"), true},
        {"texts by case", Text(u"a"), Text(u"A"), false},
        {"empty texts", Text(u""), Text(nullptr), true},
        {"narrow texts", Narrow("ab"), Narrow("ab"), true},
        {"blocks", Block("a\0b", 3), Block("a\0b", 3), true},
        {"blocks by length", Block("ab", 2), Block("abc", 3), false},
        {"empty blocks", Block(nullptr, 0), Block("x", 0), true},
        {"empties", CPropValue(), CPropValue(), true},
        {"empty against a value", CPropValue(), Int(0), false},
        {"value against empty", Text(u""), CPropValue(), false},
        {"kinds differ", Int(1), Bool(true), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.name;
}

TEST(CPropValue, TextsAndBlocksAreOwnedCopies) {
    char16_t source[] = u"abc";
    CPropValue value;
    value.SetText(source);
    // The source changes after SetText, so "abc" below can only come from a copy.
    source[0] = u'z';
    CPropValue copy = value;
    EXPECT_NE(copy.GetText(), value.GetText());
    EXPECT_EQ(std::u16string(copy.GetText()), u"abc");
    // A move leaves its source as an empty value that can still be asked for its kind.
    CPropValue moved = std::move(copy);
    EXPECT_EQ(std::u16string(moved.GetText()), u"abc");
    EXPECT_EQ(copy.GetKind(), CPropValue::kEmpty);

    value.SetBlock("xyz", 3);
    CPropValue blockCopy;
    // This goes through assignment to an existing value, while copy above was made by the copy
    // constructor.
    blockCopy = value;
    EXPECT_NE(blockCopy.GetBlockBytes(), value.GetBlockBytes());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blockCopy.GetBlockBytes()), 3), "xyz");

    // An empty text is still a text, not an empty value, and its pointer is kEmptyText itself; the
    // comparison below is of addresses.
    value.SetText(u"");
    EXPECT_EQ(value.GetKind(), CPropValue::kWideText);
    EXPECT_EQ(value.GetText(), kEmptyText);
    value.Clear();
    EXPECT_EQ(value.GetKind(), CPropValue::kEmpty);
}
