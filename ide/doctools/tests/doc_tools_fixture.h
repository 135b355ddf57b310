// What the document tools' tests share: an installation with the real editor, server and pinyin
// plug-ins loaded by a host, the message boxes scripted through a recorder, the output lines kept, the
// IDE's open documents over a hidden frame, and small helpers for program files.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/output_stream.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/document_host.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/solution_host.h"
#include "ide/tests/box_recorder.h"
#include "plugin_api/com_q_document.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

namespace doc_tools_fixture {

// A null text reads as an empty one.
inline std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}
inline std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes as they are,
// which the comparisons of files rely on.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Makes the parent folders first, since a stream does not, and replaces an existing file. The
// temporary stream closes at the end of its statement, so the bytes can be read back on return.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
// The UTF-16 little-endian form of a UTF-8 text with its byte-order mark.
inline std::string Utf16File(const std::string& utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8.data(), utf8.size());
    std::string bytes("\xFF\xFE", 2);
    // The low byte goes first: 类, U+7C7B, becomes 7B 7C. Characters outside the basic plane are
    // already two units and are written as such.
    for (char16_t c : wide) bytes += {char(c & 0xFF), char(c >> 8)};
    return bytes;
}

// A program document's text form with one class.
inline std::string Program(const std::string& package, const std::string& className) {
    // The package name is used twice, as the name and as its comment. The class has one empty
    // method, 做.
    return "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 " + package + " <注释 = \"" + package +
           "包\">\n\n类 " + className + " <公开>\n{\n    方法 做 <公开>\n    {\n    }\n}\n";
}

// The frame side of the open documents: each document's page is a real view on a hidden frame.
class CFrameForDocuments : public IDocumentHost {
public:
    // The page is recorded even when no view could be made, so the destroying side has to accept a
    // null entry.
    bool CreateDocumentFrame(CMBaseDoc& document) override {
        pages[&document] = documents->CreateView(&document, parent, 0);
        return pages[&document] != nullptr;
    }
    void ActivateDocumentFrame(CMBaseDoc&) override {}
    // Copes with a document that has no page, and erases the entry so that no pointer to a
    // destroyed window remains.
    void DestroyDocumentFrame(CMBaseDoc& document) override {
        if (pages.count(&document) && pages[&document]) pages[&document]->Destroy();
        pages.erase(&document);
    }
    CMBaseDoc* GetActiveDocument() override { return nullptr; }
    void PostFrameUpdate() override {}
    void ShowStatusTip(const void*, const WCHAR*) override {}
    wxMemoryDC* GetScratchDC(int, int) override { return nullptr; }
    void ShowDocumentCommandMenu(CQuarrDevDoc&, int, int, const CDocCommandEntry*) override {}
    const CComCommandRecord* FindPluginCommand(int, IComFunctionProcessor**) override { return nullptr; }

    // Both pointers must be set before a document is opened, because creating a page uses them.
    // SetUp does this before it hands the host over.
    CAppDocuments* documents = nullptr;
    wxWindow* parent = nullptr;
    std::map<CMBaseDoc*, wxWindow*> pages;
};

class CLineSink : public IOutputSink {
public:
    // Stored as the kind, a space and the text, such as "3 " and a message, so tests can check
    // both in one string.
    void AddOutputLine(int, int kind, const COutputLine& line) override {
        lines.push_back(std::to_string(kind) + " " + Utf8(line.text.GetText()));
    }
    // The lines that contain the text.
    std::vector<std::string> With(const std::string& text) const {
        // Keeps the order of arrival, so back() is the latest match. Without a match the result is
        // empty, and taking back() or an element needs one.
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    std::vector<std::string> lines;
};

// Tests write files into a scratch folder and run the tools through context, then look at the
// files, the recorded boxes and the sink's lines. SetUp builds the installation and TearDown takes
// it down in a fixed order, with the plug-ins unloaded last.
class DocToolsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Nothing has been loaded at this point, so loaded stays false and TearDown returns at
        // once.
        if (IsSkipped() || HasFatalFailure()) return;
        namespace fs = std::filesystem;
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        for (const char* plugin : {QUARR_EDITOR_PLUGIN, QUARR_SERVER_PLUGIN, QUARR_PINYIN_PLUGIN}) {
            const fs::path file(plugin);
            fs::copy_file(file, folder.OsFile("root/plugins") / file.filename());
            // A plug-in's data folder lies beside it under its file name without the extension. It
            // is copied along if there is one.
            const fs::path data = file.parent_path() / file.stem();
            if (fs::is_directory(data))
                fs::copy(data, folder.OsFile("root/plugins") / file.stem(), fs::copy_options::recursive);
        }
        // The folders must be known before LoadPlugins looks for the copied files, and the sink is
        // set before it too, so lines written while loading are kept.
        host.Folders().Init(Stored("root/bin").c_str(), Stored("user").c_str());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        host.SetOutputSink(&sink);
        CWString report;
        host.LoadPlugins(report);
        ASSERT_NE(host.FindPluginById(u"tovik.plugin.ne.1"), nullptr) << Utf8(report.GetText());
        loaded = true;
        SetSolutionHost(&solutionHost);
        frame = new wxFrame(nullptr, wxID_ANY, "documents");
        frameHost.documents = &documents;
        frameHost.parent = frame;
        documents.SetHost(&frameHost);
        host.SetDocuments(&documents);
    }
    void TearDown() override {
        if (!loaded) return;
        // The documents close while their views, the frame and the plug-in code still exist.
        documents.CloseAllDocuments();
        host.SetDocuments(nullptr);
        frame->Destroy();
        host.Solution().Reset();
        // Cached documents come from plug-in code, so they are released before UnloadPlugins.
        host.DocCache().ReleaseAll();
        SetSolutionHost(nullptr);
        host.UnloadPlugins();
    }

    // Stored and Os name the same scratch file: UTF-16 text for the IDE's calls, and a path for
    // std::filesystem.
    std::u16string Stored(const std::string& name) const { return folder.File(name); }
    std::filesystem::path Os(const std::string& name) const { return folder.OsFile(name); }

    // A document object loaded from a file through the editor (the holder releases it).
    CComQDocument* Load(const std::string& name, CComQDocumentHolder& holder) {
        CWString error;
        CComQDocument* document = LoadDocumentFile(&host, Stored(name).c_str(), &error);
        holder.Reset(document);
        // EXPECT records the failure and goes on, so callers that use the pointer must check it
        // for null.
        EXPECT_NE(document, nullptr) << name << ": " << Utf8(error.GetText());
        return document;
    }
    // The text form of a document file, which stands for its program model.
    std::string TextForm(const std::string& name) {
        CComQDocumentHolder holder;
        CComQDocument* document = Load(name, holder);
        if (!document) return "(not loaded)";
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        CWString error;
        // Flush has to succeed before the block is read, or buffered bytes could be left out.
        EXPECT_TRUE(document->SaveToStream(&stream, u"tsq", error) && stream.Flush())
            << Utf8(error.GetText());
        return std::string(reinterpret_cast<const char*>(bytes.GetBlock()), std::size_t(bytes.GetSize()));
    }
    // Writes a document in the form of the extension (".q", ".tsq", ".tcq") from a text-form program.
    void WriteDocument(const std::string& name, const std::string& program) {
        // "a/x.tsq" gives "tsq". A name without a dot would give the whole name, as npos + 1 is 0.
        const std::string ext = name.substr(name.rfind('.') + 1);
        if (ext == "tsq") {
            WriteBytes(Os(name), program);
            return;
        }
        // Other forms go through a temporary text file: "b/two.q" is written as "b/two.q.src.tsq",
        // loaded, and saved again as "q".
        WriteBytes(Os(name + ".src.tsq"), program);
        CComQDocumentHolder holder;
        CComQDocument* document = Load(name + ".src.tsq", holder);
        // A failed ASSERT in this helper returns from the helper, not from the test that called
        // it.
        ASSERT_NE(document, nullptr);
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        CWString error;
        const std::u16string wide = Utf8ToUtf16(ext.data(), ext.size());
        ASSERT_TRUE(document->SaveToStream(&stream, wide.c_str(), error) && stream.Flush())
            << Utf8(error.GetText());
        // The document is let go before its source file is removed.
        holder.Reset(nullptr);
        std::filesystem::remove(Os(name + ".src.tsq"));
        WriteBytes(Os(name), std::string(reinterpret_cast<const char*>(bytes.GetBlock()),
                                         std::size_t(bytes.GetSize())));
    }
    // Opens the file in the IDE as the user would.
    CQuarrDevDoc* OpenInIde(const std::string& name) {
        return documents.OpenDocumentPath(nullptr, Stored(name).c_str(), true, nullptr, false);
    }

    // Members are built in this order and destroyed in reverse. messages, solutionHost, documents
    // and context are built from members above them, so the order must be kept.
    ScratchFolder folder;
    CQuarrDevHost host;
    CLineSink sink;
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CSolutionHostLink solutionHost{host, messages};
    CAppDocuments documents{messages, host.DocCache(), host, host.Solution()};
    CFrameForDocuments frameHost;
    wxFrame* frame = nullptr;
    bool loaded = false;
    CDocToolsContext context{host, messages};
};

}  // namespace doc_tools_fixture
