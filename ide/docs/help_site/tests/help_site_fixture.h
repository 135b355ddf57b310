// What the help site tests share: the catalogue's fixture installation with two more modules of project
// type "t.2" (a module whose texts hold mark-up and that depends on the extension module, with a
// document one folder below its own, and a document with a base class, a derived class, a constant, a method
// with parameters and a property), a special attribute table of the project type, running the
// generator into a folder of the scratch folder, and reading the generated site with xmllint and node.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/attr_table.h"
#include "ide/docs/help_site/help_site_generator.h"
#include "ide/docs/tests/library_fixture.h"
#include "ui/edit_log_buffer.h"

namespace help_site_fixture {

using namespace library_fixture;
namespace fs = std::filesystem;

// The project type's own special attributes: a choice list with a blank middle line, an extra text with a
// quote, and mark-up in a name and a help text.
inline const CPrgAttrDef kProjectAttributes[] = {
    {.id = 0x12, .name = u"@对齐", .flags = 0x4, .description = u"对齐<方式>", .valueKind = 1,
     .valueTypeName = u"", .reserved1 = 0, .choices = u"左\n  \n右", .reserved2 = u"a\"b"},
    {.id = 0x1A, .name = u"@颜色<x>", .flags = 0x1, .description = u"", .valueKind = 1, .valueTypeName = u"",
     .reserved1 = 1, .choices = u"", .reserved2 = u""},
    {.id = 0, .name = u""},
};

// The rich document: a base class with a constant and a method, a derived class whose method takes the
// base class and a property, and a private class.
inline std::string RichProgram() {
    return Program("丰富",
                   "类 基类 <公开 注释 = \"基类说明\">\n{\n"
                   "    方法 取值 <公开 类型 = 整数 注释 = \"取值说明\">\n    {\n    }\n"
                   "    常量 上限 <公开 类型 = 整数 值 = 10>\n"
                   "}\n\n"
                   "类 派生 <公开 基础类 = 基类 注释 = \"派生说明\">\n{\n"
                   "    方法 用 <公开 静态>\n    {\n        参数 参 <类型 = 基类>\n        参数 数 <类型 = 整数 "
                   "@默认值 = 3>\n    }\n"
                   "    方法 标题 <公开 属性写>\n    {\n        参数 值 <类型 = 文本型>\n    }\n"
                   "}\n");
}

class HelpSiteFixture : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        if (!loaded) return;
        const std::string lib = "lib/classlib/";
        WriteText(folder.OsFile(lib + "ext/ext.qgrp"),
                  "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 扩展模块\nauthor = 测试\n"
                  "file.name = ext1.tsq\nfile.name = ext2.tsq\nfile.name = shared.tsq\nfile.name = rich.tsq\n");
        WriteText(folder.OsFile(lib + "ext/rich.tsq"), RichProgram());
        WriteText(folder.OsFile(lib + "tags/tags.qgrp"),
                  "doc_format_version = 1\nproject_identifier = \"t.2\"\nname = 标记模块\nauthor = \"<b>\"\n"
                  "explain = \"说明<i>\"\nunique_mark = \"m&k\"\ndependence = \"..\\\\ext\\\\ext.qgrp\"\n"
                  "file.name = \"inner\\\\deep.tsq\"\n");
        WriteText(folder.OsFile(lib + "tags/inner/deep.tsq"),
                  Program("深处", "类 深类 <公开>\n{\n    方法 走 <公开>\n    {\n    }\n}\n"));
        catalogueHost.types[0].data[3] = kProjectAttributes;
    }

    // The library of "t.2" after a build of the catalogue.
    const CLoadedLibraryInfo& BuiltLibrary() {
        Build();
        return *Library(u"t.2");
    }
    std::int64_t ModuleIndex(const CLoadedLibraryInfo& library, const WCHAR* name) const {
        for (std::int64_t i = 0; i < library.modules.GetCount(); ++i)
            if (std::u16string_view(library.modules.GetAt(i)->name.GetText()) == name) return i;
        return -1;
    }
    static CWString TemplateFolder() {
        CWString folder = Stored(QUARR_HELP_SITE_TEMPLATE);
        folder.AppendBackslash();
        return folder;
    }
    // Generates into <scratch>/<root>/ with the pages in <root>/site/, as the dialog does; the log's
    // text in log.
    bool Generate(const CLoadedLibraryInfo& library, std::int64_t moduleIndex, const std::string& root,
                  std::string& log) {
        fs::create_directories(folder.OsFile(root + "/site"));
        CWString rootFolder = Stored(folder.OsFile(root));
        rootFolder.AppendBackslash();
        CEditLogBuffer buffer(false, nullptr, 0);
        CHelpSiteGenerator generator(library, moduleIndex, catalogue->Tree());
        const bool done = generator.Run(TemplateFolder().GetText(), rootFolder.GetText(), u"site", &buffer);
        log = Utf8(buffer.GetText());
        return done;
    }
};

// The output of a command line (stderr too), and its exit status.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
        const int result = pclose(pipe);
        if (status) *status = result;
    }
    return out;
}

inline std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<fs::path> HtmlFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".html") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The values of one attribute in a page, as xmllint's HTML parser reads them.
inline std::vector<std::string> AttributeValues(const fs::path& page, const std::string& attribute) {
    const std::string out = RunCommand("xmllint --html --xpath '//@" + attribute + "' " + Quoted(page));
    std::vector<std::string> values;
    const std::regex pattern(" " + attribute + "=\"([^\"]*)\"");
    for (std::sregex_iterator it(out.begin(), out.end(), pattern), end; it != end; ++it) values.push_back((*it)[1]);
    return values;
}

// The parser's complaints about the pages, except that it does not know the elements nav and header.
inline std::string HtmlProblems(const std::vector<fs::path>& pages) {
    std::string command = "xmllint --html --noout";
    for (const fs::path& page : pages) command += " " + Quoted(page);
    std::istringstream out(RunCommand(command));
    std::string problems;
    for (std::string line; std::getline(out, line);) {
        if (line.find("error") == std::string::npos && line.find("warning") == std::string::npos) continue;
        if (line.find("Tag nav invalid") != std::string::npos || line.find("Tag header invalid") != std::string::npos)
            continue;
        problems += line + "\n";
    }
    return problems;
}

inline std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every href and src of the pages that names no file, or an anchor that is no id of its page.
inline std::string BrokenLinks(const std::vector<fs::path>& pages) {
    std::map<fs::path, std::set<std::string>> ids;
    const auto idsOf = [&ids](const fs::path& page) -> const std::set<std::string>& {
        auto found = ids.find(page);
        if (found == ids.end()) {
            const std::vector<std::string> values = AttributeValues(page, "id");
            found = ids.emplace(page, std::set<std::string>(values.begin(), values.end())).first;
        }
        return found->second;
    };
    std::string broken;
    for (const fs::path& page : pages) {
        std::vector<std::string> links = AttributeValues(page, "href");
        for (const std::string& source : AttributeValues(page, "src")) links.push_back(source);
        for (const std::string& link : links) {
            const std::size_t hash = link.find('#');
            const std::string file = PercentDecoded(link.substr(0, hash));
            const fs::path target = file.empty() ? page : (page.parent_path() / file).lexically_normal();
            if (!fs::is_regular_file(target)) {
                broken += page.string() + ": " + link + "\n";
            } else if (hash != std::string::npos && !idsOf(target).count(link.substr(hash + 1))) {
                broken += page.string() + ": " + link + " (no such id)\n";
            }
        }
    }
    return broken;
}

// treeData1 of a data.js file as JSON, printed by node.
inline std::string TreeDataJson(const fs::path& dataFile) {
    return RunCommand("node -e 'const fs = require(\"fs\"), vm = require(\"vm\"); const context = {};"
                      " vm.runInNewContext(fs.readFileSync(process.argv[1], \"utf8\") +"
                      " \";this.out = JSON.stringify(treeData1);\", context); process.stdout.write(context.out);' " +
                      Quoted(dataFile));
}

}  // namespace help_site_fixture
