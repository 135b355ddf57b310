// A Windows project built up to its generated C++ (no native build), with the generated files read back
// and compared with the goldens of tests/golden.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "model/compile/compiling_data.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/tests/win_build_fixture.h"
#include "tests/support/golden_file.h"

inline const std::filesystem::path kWinTestsFolder = std::filesystem::path(QUARR_SOURCE_DIR) / "platforms/windows/tests";

// A program text of tests/programs.
inline std::u16string ReadProgram(const std::string& name) {
    std::ifstream in(kWinTestsFolder / "programs" / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Utf8ToUtf16(bytes.data(), bytes.size());
}

class WinGenerationFixture : public WinBuildFixture {
protected:
    WinGenerationFixture() { request.finalCount = 0; }

    // Writes the documents (each with the program's own class library unless it brings one) and
    // generates; true when the build reported no error.
    bool Generate(const std::vector<std::pair<std::string, std::u16string>>& documents) {
        documentPaths.clear();
        for (const auto& [name, text] : documents) AddDocument(name, &text);
        documentPaths.insert(documentPaths.end(), libraryDocuments.begin(), libraryDocuments.end());
        return Build();
    }
    // A class-library document with the class 部件基础 (package 演示.库), added to every later build; a
    // public class of the project derived from it can be exported by a component DLL (the program's own
    // root classes, aliases in the project, cannot be). Returns such a class, to add to a program.
    std::u16string AddExportedPart() {
        const std::filesystem::path library = Folder(kBuildFolderPlugins) / "classlib/test/part_base.tsq";
        WriteFile(library, "<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n\r\n包 演示.库\r\n\r\n类 部件基础 <公开>\r\n{\r\n}\r\n");
        libraryDocuments = {FromOsPath(library.string())};
        return u"\r\n类 部件 <公开 @输出名 = \"CAnyPart\" 基础类 = 部件基础>\r\n{\r\n    方法 Get <公开 类型 = 整数>\r\n"
               u"    {\r\n        返回 (1)\r\n    }\r\n}\r\n";
    }

    std::vector<std::u16string> libraryDocuments;
    bool GenerateProgram(const std::u16string& extra) { return Generate({{"main.tsq", WinProgram(u"CQuarrObject", u"CQuarrUserApp", extra)}}); }

    // The program in a package named myapp, with the extra classes.
    bool GenerateInMyApp(const std::u16string& extra) {
        std::u16string program = WinProgram(u"CQuarrObject", u"CQuarrUserApp", extra);
        program.replace(program.find(u"演示.视窗"), 5, u"my.app <@输出名 = \"myapp\">");
        return Generate({{"main.tsq", program}});
    }

    std::filesystem::path SourceFolder() const { return Folder(kBuildFolderProjectOutput); }
    // The generated file's bytes; empty when it was not written.
    std::string Bytes(const std::string& name) const {
        std::ifstream in(SourceFolder() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The text of a C++ file without its UTF-8 mark.
    std::string Text(const std::string& name) const {
        const std::string bytes = Bytes(name);
        return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(SourceFolder() / name); }
    // The program with a class CTest of the members (its attributes added, the extra classes after it) in
    // package myapp,
    // generated; the package source and the class header are then in Text ("qpkg_main.cpp") and Text
    // ("qcls_CTest.h").
    bool GenerateClassCase(const std::u16string& members, const std::u16string& extra = u"",
                           const std::u16string& classAttributes = u"") {
        return GenerateInMyApp(u"\r\n类 CTest <公开 @输出名 = \"CTest\" @强制输出 = 真" + classAttributes + u">\r\n{\r\n" +
                               members + u"}\r\n" + extra);
    }
    // A class of the compiled documents by its output name; null when there is none.
    CPrgElement* FindClass(std::u16string_view outName) const {
        for (std::int64_t d = 0; d < compiler.GetDocuments()->GetCount(); ++d) {
            CPrgElementGroup& top = compiler.GetDocuments()->GetAt(d).data->GetTopGroup();
            for (std::int64_t i = 0; i < top.GetCount(); ++i)
                if (top.GetAt(i)->GetCompilingData() &&
                    outName == top.GetAt(i)->GetCompilingData()->Declaration().outName.GetText())
                    return top.GetAt(i);
        }
        return nullptr;
    }
    // An element of the group by its output name; null when there is none.
    static CPrgElement* FindChild(const CPrgElement* parent, int group, std::u16string_view outName) {
        const CPrgElementGroup* children = parent ? parent->GetChildGroupIfAny(group) : nullptr;
        for (std::int64_t i = 0; children && i < children->GetCount(); ++i)
            if (children->GetAt(i)->GetCompilingData() &&
                outName == children->GetAt(i)->GetCompilingData()->Declaration().outName.GetText())
                return children->GetAt(i);
        return nullptr;
    }
    // The text without carriage returns.
    std::string Lines(const std::string& name) const {
        std::string text = Text(name);
        std::erase(text, '\r');
        return text;
    }
    // Each fragment found in the file's lines after the one before it.
    void ExpectInOrder(const std::string& name, const std::vector<std::string>& fragments, const std::string& label) const {
        const std::string text = Lines(name);
        std::size_t at = 0;
        for (const std::string& fragment : fragments) {
            const std::size_t found = text.find(fragment, at);
            EXPECT_NE(found, std::string::npos) << label << ": " << fragment << "\n" << text;
            if (found != std::string::npos) at = found + fragment.size() - (fragment.ends_with('\n') ? 1 : 0);
        }
    }

    // The attribute added as the front end records a recognised Windows attribute.
    static void AddPlatformAttribute(CPrgElement* element, const char16_t* name, const char16_t* value, int id) {
        CPrgAttribute* attribute = element->AddAttribute(name, value);
        auto* parsed = new CAttrCompilingData;
        parsed->attributeId = id;
        attribute->SetParsedValue(parsed);
    }
    // The attribute added, then the attribute walk over the element; the messages of that walk alone are
    // kept.
    void WalkAttribute(CPrgElement* element, const char16_t* name, const char16_t* value, int id) {
        AddPlatformAttribute(element, name, value, id);
        caller.Reset();
        compiler.CollectPlatformAttributes(element);
    }

    // The writers of one class generated again by hand, after its elements were changed.
    struct HandContext {
        CGenCodeWriter globalSource, globalHeader, staticData;
        CClassGenContext context;
        HandContext(WinGenerationFixture& fixture, CPrgElement* cls)
            : context(fixture.compiler.GetDocuments()->GetAt(0), fixture.compiler, cls, u"/", u"myapp", globalSource,
                      globalHeader, staticData, nullptr) {}
    };
    static std::string Utf8Lines(const CGenCodeWriter& writer) {
        std::string text = Utf8(writer.GetText().GetText());
        std::erase(text, '\r');
        return text;
    }

    // The file compared with its golden (named after the file, ".txt" added).
    void ExpectGolden(const std::string& name, const std::string& golden) const {
        const std::string text = Text(name);
        EXPECT_EQ(text, ReadGolden(kWinTestsFolder / "golden" / (golden + ".txt"), text)) << name;
    }
};
