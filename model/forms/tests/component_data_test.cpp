// Component program data as the editor makes it: the top-level "@输出到部件" test, merging the documents
// of one package, and saving a document in the form a target extension names.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/safe_file_save.h"
#include "model/forms/tests/forms_sample.h"
#include "port/text_codec.h"

namespace {

// Puts the header line in front of the body, so callers write only the package and its classes. A
// parse failure is recorded but the document is still returned, and the caller must Release it.
CPrgDocData* LoadText(const char16_t* body) {
    auto* doc = new CPrgDocData(kPrgDocKindText);
    doc->Clear();
    const std::u16string text = std::u16string(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n") + body;
    CWString report;
    EXPECT_TRUE(doc->LoadFromSourceText(text.c_str(), &report));
    return doc;
}

// The option is set on the document itself and stays set afterwards. Both sides of a comparison
// are therefore written under the same option and differ only in content.
std::u16string TextForm(CPrgDocData& doc) {
    doc.SetOptions(doc.GetOptions() | PRG_DOC_OPTION_NO_COLLAPSE_STATE);
    CWString out;
    doc.WriteSourceText(out);
    return out.GetText();
}

// The package element is part of the top group, so its name comes first in these lists. Comparing
// the vectors checks the order of the elements as well as their presence.
std::vector<std::u16string> TopNames(const CPrgDocData& doc) {
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < doc.GetTopGroup().GetCount(); ++i) names.emplace_back(doc.GetTopGroup().GetAt(i)->GetName());
    return names;
}

// The interface document and the whole program a component's data holds.
struct Unpacked {
    // Both pointers stay null when loading fails, and program is only filled through interface. A
    // test that asserts program is not null may therefore use interface too.
    CPrgDocData* interface = nullptr;
    CPrgDocData* program = nullptr;
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    explicit Unpacked(const CMMem& bytes) {
        interface = LoadBinary(bytes, kPrgDocKindComponent);
        if (interface) EXPECT_TRUE(interface->UnpackComponentProgram(&program));
    }
    ~Unpacked() {
        if (interface) interface->Release();
        if (program) program->Release();
    }
    // Each object releases its two documents once; a copy would release them a second time.
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;
};

// Four classes cover the combinations: public but refused, not public but asked for, public
// without the attribute, and neither. Component data should show the second and third, the plain
// packed form the first and third.
const char16_t* kProgramBody =
    u"包 示例.包\n\n"
    u"类 公 <公开 @输出到部件 = 假>\n{\n}\n\n"
    u"类 私 <@输出到部件 = 真>\n{\n    方法 m <公开 类型 = 整数>\n    {\n        返回 (1)\n    }\n}\n\n"
    u"类 普通 <公开>\n{\n    变量 v <公开 类型 = 整数>\n}\n\n"
    u"类 隐藏\n{\n}\n";

// A temporary folder removed with everything in it at the end.
struct TempFolder {
    std::string path;
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = ::testing::TempDir() + "component_data_XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // Gives the path in UTF-16, as SaveAsKind takes it, while Read below takes the same bare name
    // and opens the file by its UTF-8 path.
    std::u16string File(const char* name) const {
        const std::string full = path + "/" + name;
        return Utf8ToUtf16(full.data(), full.size());
    }
    // Reads in binary mode so the bytes can be compared or loaded exactly. A file that cannot be
    // opened gives an empty string.
    std::string Read(const char* name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace

TEST(ComponentData, TopLevelOutputToComponentDecides) {
    CPrgDocData* doc = LoadText(kProgramBody);
    CMMem bytes;
    ASSERT_TRUE(doc->GenerateComponentData(bytes));
    Unpacked unpacked(bytes);
    ASSERT_NE(unpacked.program, nullptr);
    // The attribute outweighs the modifier in both directions: 公 is public yet missing, 私 is not
    // public yet present. 隐藏 has neither and stays out.
    EXPECT_EQ(TopNames(*unpacked.interface), (std::vector<std::u16string>{u"示例.包", u"私", u"普通"}));
    EXPECT_EQ(TextForm(*unpacked.program), TextForm(*doc));  // the payload is the whole program
    // The packed form without the switch keeps the public class and leaves the other out.
    ASSERT_TRUE(doc->SavePackedForm(bytes));
    Unpacked plain(bytes);
    ASSERT_NE(plain.interface, nullptr);
    EXPECT_EQ(TopNames(*plain.interface), (std::vector<std::u16string>{u"示例.包", u"公", u"普通"}));
    doc->Release();
}

TEST(ComponentData, OnlyNonPublicElementsLeaveThePackage) {
    CPrgDocData* doc = LoadText(u"包 示例\n\n类 甲\n{\n}\n\n类 乙\n{\n    变量 v\n}\n");
    CMMem bytes;
    ASSERT_TRUE(doc->GenerateComponentData(bytes));
    Unpacked unpacked(bytes);
    ASSERT_NE(unpacked.interface, nullptr);
    // With no public class and no attribute, generation still succeeds and the interface shrinks
    // to the package element alone.
    EXPECT_EQ(TopNames(*unpacked.interface), (std::vector<std::u16string>{u"示例"}));
    doc->Release();
}

TEST(ComponentData, MergeCollectsPackageAttributesSorted) {
    CPrgDocData* docs[] = {
        LoadText(u"包 示例 <@说明 = \"包\" @输出名 = \"x\">\n\n类 甲 <公开>\n{\n}\n"),
        LoadText(u"包 示例 <@输出名 = \"x\">\n\n类 乙 <公开>\n{\n}\n\n类 丙 <公开>\n{\n}\n"),
    };
    // An attribute with an empty value, which the merge must drop.
    docs[0]->GetPackageElement()->AddAttribute(u"@备注", u"");
    // The name starts with comment signs, so its different value must not count as a conflict with
    // the @说明 of the first document.
    docs[1]->GetPackageElement()->AddAttribute(u"//@说明", u"\"别的\"");
    CMMem bytes;
    // The merge reports success by returning null; otherwise it returns the error text.
    ASSERT_EQ(CPrgDocData::MergeGenerateComponentData(docs, 2, bytes), nullptr);
    Unpacked unpacked(bytes);
    ASSERT_NE(unpacked.program, nullptr);
    // The package appears once, followed by the classes of the first document and then those of
    // the second, each in its own order.
    EXPECT_EQ(TopNames(*unpacked.program), (std::vector<std::u16string>{u"示例", u"甲", u"乙", u"丙"}));
    const CPrgElement* package = unpacked.program->GetPackageElement();
    ASSERT_EQ(package->GetAttributeCount(), 2);  // the commented-out and the empty one are left out
    std::vector<std::u16string> names{package->GetAttributeAt(0)->GetName(), package->GetAttributeAt(1)->GetName()};
    std::vector<std::u16string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Five attributes went in: the repeated @输出名 with equal values counts once and two are
    // dropped, which leaves two. Their order must be that of plain UTF-16 code unit comparison.
    EXPECT_EQ(names, sorted);
    // The attribute text keeps its source quotes, so they belong to the expected value.
    EXPECT_EQ(std::u16string(package->FindAttributeText(u"@说明", HashWideText(u"@说明"))), u"\"包\"");
    for (CPrgDocData* doc : docs) doc->Release();
}

TEST(ComponentData, MergeRefusals) {
    struct Case {
        const char16_t* second;
        const char16_t* error;
    } cases[] = {
        {u"包 示例 <@输出名 = \"y\">\n", u"文档的包定义成员之间存在名称相同但是值不同的属性"},
        {u"包 别的\n", u"存在包定义成员名称不一致的文档"},
    };
    CPrgDocData* first = LoadText(u"包 示例 <@输出名 = \"x\">\n");
    for (const Case& c : cases) {
        CPrgDocData* docs[] = {first, LoadText(c.second)};
        // The first document is reused in each round, so a refused merge must leave it unchanged;
        // its text is taken before and compared after.
        const std::u16string before = TextForm(*first);
        CMMem bytes;
        const WCHAR* error = CPrgDocData::MergeGenerateComponentData(docs, 2, bytes);
        // Must stop here on null, because the next line builds a string from the pointer.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(std::u16string(error), c.error);
        EXPECT_EQ(TextForm(*first), before);
        docs[1]->Release();
    }
    CPrgDocData* noPackage = LoadText(u"包 示例\n");
    // Element 0 is the package, so removing it gives a document that has none.
    noPackage->GetTopGroup().RemoveElements(0, 1);
    CPrgDocData* component = new CPrgDocData(kPrgDocKindComponent);
    CMMem bytes;
    for (auto [doc, error] : {std::pair{noPackage, u"存在无包定义成员的文档"},
                              std::pair{component, u"不能对已经是部件程序的文档进行合并生成"}}) {
        CPrgDocData* docs[] = {first, doc};
        EXPECT_EQ(std::u16string(CPrgDocData::MergeGenerateComponentData(docs, 2, bytes)), error);
    }
    noPackage->Release();
    component->Release();
    first->Release();
}

TEST(ComponentData, SaveAsKindByExtension) {
    TempFolder folder;
    CPrgDocData* doc = LoadText(kProgramBody);
    // Gives the document a kind other than text, so the check after the text save can show that
    // saving leaves the document's own kind alone.
    doc->SetKind(kPrgDocKindBinary);
    const WCHAR* error = nullptr;
    ASSERT_TRUE(doc->SaveAsKind(folder.File("a.tsq").c_str(), u"tsq", &error));
    // Success sets the error to an empty string, not to null.
    EXPECT_EQ(std::u16string(error), u"");
    EXPECT_EQ(doc->GetKind(), kPrgDocKindBinary);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(folder.Read("a.tsq").rfind("<Quarr程序", 0), 0u) << "text form";
    ASSERT_TRUE(doc->SaveAsKind(folder.File("a.tcq").c_str(), u"tcq", &error));
    // A null path and an empty path are both refused.
    EXPECT_FALSE(doc->SaveAsKind(nullptr, u"q", &error));
    EXPECT_FALSE(doc->SaveAsKind(u"", u"q", &error));

    const std::string componentBytes = folder.Read("a.tcq");
    CMMem bytes;
    bytes.Append(componentBytes.data(), static_cast<std::int64_t>(componentBytes.size()));
    CPrgDocData* component = LoadBinary(bytes, kPrgDocKindComponent);
    ASSERT_NE(component, nullptr);
    // A component cannot be turned back into another form; even an empty extension is refused with
    // the same error.
    for (const char16_t* extension : {u"q", u"tsq", u""}) {
        EXPECT_FALSE(component->SaveAsKind(folder.File("b").c_str(), extension, &error));
        EXPECT_EQ(std::u16string(error), u"不被支持的文档类型转换");
    }
    // The extension is matched without regard to case, and a component may be saved again as a
    // component.
    EXPECT_TRUE(component->SaveAsKind(folder.File("b.tcq").c_str(), u"TCQ", &error));
    EXPECT_EQ(std::u16string(error), u"");
    CMMem again;
    again.Append(folder.Read("b.tcq").data(), static_cast<std::int64_t>(folder.Read("b.tcq").size()));
    CPrgDocData* reread = LoadBinary(again, kPrgDocKindComponent);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(TopNames(*reread), TopNames(*component));
    reread->Release();
    component->Release();
    doc->Release();
}

TEST(ComponentData, FailedSaveLeavesTheOldFile) {
    TempFolder folder;
    CPrgDocData* doc = LoadText(kProgramBody);
    const WCHAR* error = nullptr;
    // The extension argument decides the form, not the file name, so old.tcq holds text here. A
    // packed save that got through would change its bytes.
    ASSERT_TRUE(doc->SaveAsKind(folder.File("old.tcq").c_str(), u"tsq", &error));
    const std::string old = folder.Read("old.tcq");
    // The save's temporary file cannot be made: a folder stands in its place.
    const CWString temporary = SafeSaveTemporaryPath(folder.File("old.tcq").c_str());
    std::filesystem::create_directory(Utf16ToUtf8(temporary.GetText(), static_cast<std::size_t>(temporary.GetLength())));
    // The save has to fail before it touches the target, which the byte comparison below confirms.
    EXPECT_FALSE(doc->SaveAsKind(folder.File("old.tcq").c_str(), u"tcq", &error));
    EXPECT_EQ(folder.Read("old.tcq"), old);
    doc->Release();
}
