// Text-table files: decoding by byte-order mark, loading, and saving through a temporary file.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/tests/table_entries.h"
#include "tests/support/scratch_folder.h"
#include "base/text_convert.h"
#include "base/text_property_table.h"

using namespace std::string_literals;

namespace {

using ByteString = std::string;

// Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened reads as an empty
// string, so callers that need content have to check for it.
ByteString ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next step opens it. Existing content is replaced.
void WriteBytes(const std::filesystem::path& path, const ByteString& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ByteString Utf16Bytes(const std::u16string& text, bool bigEndian) {
    ByteString bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Splitting by shifts keeps the byte order independent of the machine: é, U+00E9, is E9 00
        // in little-endian order and 00 E9 in big-endian order.
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The result is returned as a string of its own, since buffer and out end with the call.
std::u16string Decoded(const ByteString& bytes) {
    CMMem buffer;
    buffer.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    CWString out;
    return buffer.DecodeText(out);
}

// A settings text that uses blocks, quoting, a condition and function calls.
constexpr char16_t kSettingsText[] =
    u"; editor settings\r\n"
    u"editor { font { name = \"Noto Sans CJK\" size = nAdd(10, 2) } tab = 4 }\r\n"
    u"editor.greeting = \"你好, \\\"world\\\"\\r\\nnext line\" + '!'\r\n"
    u".Condition = nGreater(#editor.tab, 2) { editor.wide = true }\r\n"
    u".Condition = IsFalse(1) { editor.never = 1 }\r\n"
    u"paths { home = \"C:\\\\Users\\\\张\" list = Pick(1, \"a, b ,c\") }\r\n"
    u"中文键 = 中文值\r\n";

}  // namespace

// Text without a mark is read as UTF-8, and a mark never becomes part of the text. A mark with
// nothing after it is an empty text.
TEST(CMMemDecodeText, ByteOrderMarksChooseTheEncoding) {
    const std::u16string text = u"a = \"é中\U0001F600\"";
    const std::string utf8 = "a = \"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"";
    EXPECT_EQ(Decoded(utf8), text);
    EXPECT_EQ(Decoded("\xEF\xBB\xBF" + utf8), text);
    EXPECT_EQ(Decoded(Utf16Bytes(text, false)), text);
    EXPECT_EQ(Decoded(Utf16Bytes(text, true)), text);
    EXPECT_EQ(Decoded(""), u"");
    EXPECT_EQ(Decoded("\xFF\xFE"), u"");
    EXPECT_EQ(Decoded("\xFF\xFE"
                      "a"),
              u"a");  // an odd byte count still ends in a zero unit
    // The suffix s keeps the embedded zero bytes in the input. The units are a, zero and b, and
    // the text ends at the zero unit.
    EXPECT_EQ(Decoded("\xFF\xFE"
                      "a\0\0\0b\0"s),
              u"a");
    EXPECT_EQ(Decoded("\xFE\xFF\0a\0\0\0b"s), u"a");
    EXPECT_EQ(Decoded("\xE9t\xE9"), u"\xFFFDt\xFFFD");  // never a local code page
}

TEST(TextTableConversions, WideToUtf8AndBack) {
    CMMem utf8 = WideToUtf8(u"é中");
    EXPECT_EQ(utf8.GetStep(), 127);
    // Two bytes for é, three for 中 and one for the terminator.
    ASSERT_EQ(utf8.GetSize(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(utf8.GetData())), "\xC3\xA9\xE4\xB8\xAD");
    CMMem empty = WideToUtf8(u"");
    EXPECT_EQ(empty.GetBlock(), nullptr);

    CWString text;
    EXPECT_EQ(std::u16string(text.AssignFromUtf8("\xC3\xA9x")), u"éx");
    // Empty input returns null and also releases the block that held the previous text.
    EXPECT_EQ(text.AssignFromUtf8(""), nullptr);
    EXPECT_EQ(text.GetBlock(), nullptr);
}

// The values are asserted before saving, because the later comparisons only show that copies agree
// with the source, not that the source was read correctly.
TEST(TextTableFile, SettingsRoundTripThroughEveryEncodingTheReaderAccepts) {
    CUniqueTextPropertyTable source;
    ASSERT_TRUE(source.LoadFromText(kSettingsText));
    const TableEntries expected = EntriesOf(*source.GetStore());
    ASSERT_EQ(std::u16string(source.GetValue(u"editor.font.size", nullptr)), u"12");
    ASSERT_EQ(std::u16string(source.GetValue(u"editor.greeting", nullptr)), u"你好, \"world\"\r\nnext line!");
    ASSERT_EQ(std::u16string(source.GetValue(u"editor.wide", nullptr)), u"true");
    // IsFalse(1) does not hold, so the block behind that condition leaves no entry at all.
    ASSERT_EQ(source.GetValue(u"editor.never", nullptr), nullptr);
    ASSERT_EQ(std::u16string(source.GetValue(u"paths.home", nullptr)), u"C:\\Users\\张");
    // Pick counts items from 0 and trims the blanks around them, so item 1 of "a, b ,c" is "b".
    ASSERT_EQ(std::u16string(source.GetValue(u"paths.list", nullptr)), u"b");

    ScratchFolder folder;
    ASSERT_TRUE(source.SaveFile(folder.File("settings.cfg_w").c_str()));
    const ByteString saved = ReadBytes(folder.OsFile("settings.cfg_w"));
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.substr(0, 3), "\xEF\xBB\xBF");  // written without a mark

    CUniqueTextPropertyTable asText;
    ASSERT_TRUE(asText.LoadFromText(Decoded(saved).c_str()));
    const std::u16string text(Decoded(saved));
    // All four variants carry the same saved text, so any difference in the loaded entries comes
    // from decoding. The two UTF-16 ones are built from the decoded units.
    const ByteString encodings[] = {saved, "\xEF\xBB\xBF" + saved, Utf16Bytes(text, false),
                                    Utf16Bytes(text, true)};
    for (const ByteString& bytes : encodings) {
        WriteBytes(folder.OsFile("copy.cfg_w"), bytes);
        CUniqueTextPropertyTable loaded;
        // LoadFile has to empty the store first; if this entry survived, the comparison with the
        // expected entries would fail.
        loaded.GetStore()->Set(u"stale", u"1");
        ASSERT_TRUE(loaded.LoadFile(folder.File("copy.cfg_w").c_str()));
        EXPECT_EQ(EntriesOf(*loaded.GetStore()), expected) << bytes.substr(0, 2);
    }
}

TEST(TextTableFile, SavedBytesDoNotDependOnTheLocale) {
    CUniqueTextPropertyTable table;
    ASSERT_TRUE(table.LoadFromText(u"a = 1.5 b = -2.25 c { d = 1000000 e = \"3,5\" }"));
    ScratchFolder folder;
    ASSERT_TRUE(table.SaveFile(folder.File("c.cfg_w").c_str()));
    // Copied into a string because a later setlocale call may overwrite the text its result points
    // to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is installed";
    CUniqueTextPropertyTable reloaded;
    // The results are kept and asserted only after the locale is restored. An assertion that
    // returned from here would leave the German locale, with its decimal comma, in place for the
    // tests that follow.
    bool loaded = reloaded.LoadFile(folder.File("c.cfg_w").c_str());
    bool saved = reloaded.SaveFile(folder.File("de.cfg_w").c_str());
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(loaded && saved);
    EXPECT_EQ(ReadBytes(folder.OsFile("de.cfg_w")), ReadBytes(folder.OsFile("c.cfg_w")));
    EXPECT_EQ(EntriesOf(*reloaded.GetStore()), EntriesOf(*table.GetStore()));
}

// Each refused save has to leave the target's bytes alone, whichever step it fails in.
TEST(TextTableFile, FailedSavesLeaveTheOldFileAndNoTemporaryFile) {
    ScratchFolder folder;
    const std::u16string target = folder.File("t.cfg_w");
    WriteBytes(folder.OsFile("t.cfg_w"), "old = 1\r\n");

    CNotSortedTextPropertyTable table;
    table.GetStore()->Set(u"good", u"1");
    // A key with a space could not be read back, so the whole save is refused although the other
    // entry is fine. The message quotes the key.
    table.GetStore()->Set(u"bad key", u"2");
    CWString error;
    EXPECT_FALSE(table.SaveFile(target.c_str(), &error));
    EXPECT_NE(std::u16string(error.GetText()).find(u"\"bad key\""), std::u16string::npos);
    EXPECT_EQ(ReadBytes(folder.OsFile("t.cfg_w")), "old = 1\r\n");

    CNotSortedTextPropertyTable good;
    good.GetStore()->Set(u"k", u"v");
    // The folder "missing" does not exist, so this save fails on the file system and not on the
    // table's content.
    EXPECT_FALSE(good.SaveFile(folder.File("missing/t.cfg_w").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(good.SaveFile(u"", &error));
    EXPECT_TRUE(good.SaveFile(target.c_str(), &error));
    // A successful save also clears the message left by the failures before it.
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(ReadBytes(folder.OsFile("t.cfg_w")), "k = v\r\n");

    // A table without entries is saved as a file of zero bytes, which replaces the old content.
    CNotSortedTextPropertyTable empty;
    EXPECT_TRUE(empty.SaveFile(target.c_str()));
    EXPECT_EQ(ReadBytes(folder.OsFile("t.cfg_w")), "");
    // Only the target may be left in the folder; a temporary file that had not been removed would
    // make the count 2.
    std::int64_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.OsFile(""))) files += entry.exists();
    EXPECT_EQ(files, 1);
}

TEST(TextTableFile, LoadFileRefusesWhatCannotBeRead) {
    ScratchFolder folder;
    CUniqueTextPropertyTable table;
    EXPECT_FALSE(table.LoadFile(u""));
    EXPECT_FALSE(table.LoadFile(folder.File("absent.cfg_w").c_str()));
    WriteBytes(folder.OsFile("empty.cfg_w"), "");
    // The stale entry tells an empty file that was loaded, which succeeds and clears the store,
    // from one that was ignored.
    table.GetStore()->Set(u"stale", u"1");
    EXPECT_TRUE(table.LoadFile(folder.File("empty.cfg_w").c_str()));
    EXPECT_EQ(table.GetStore()->GetCount(), 0);
    WriteBytes(folder.OsFile("bad.cfg_w"), "a = \"unclosed");
    EXPECT_FALSE(table.LoadFile(folder.File("bad.cfg_w").c_str()));
}
