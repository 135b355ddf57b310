// Opening paths as documents: the extension look-up, refusing what no document type takes, the session
// of open documents written and read back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/text_property_table.h"
#include "ide/build/project_builder.h"
#include "ide/documents/sample_reference.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/q_project.h"
#include "ide/tests/documents_fixture.h"

namespace {

// Opens files through the fixture's Open or OpenDocumentPath and judges the outcome by what the
// fakes recorded: the open-document list, the message boxes and the host's active page and update
// count. The session test passes one property table from WriteSession to RestoreSession, closing
// everything in between. The change test depends on order, since each check consumes box answers
// and leaves changed files pending. The last tests put a CSolutionSession over the same quarrHost
// and documents, so its effects show in the fixture's solution and boxes.
class DocOpening : public DocumentsTest {};

}  // namespace

TEST_F(DocOpening, ANinePatchLooksUpItsWholeExtension) {
    CQuarrDevDoc* document = Open(WriteDoc("img/x.9.png"));
    ASSERT_NE(document, nullptr);
    // The provider is asked for everything after the first dot of the file name. Cutting at the
    // last dot would ask for "png".
    EXPECT_EQ(LogText(provider.askedExtension.c_str()), "9.png");
    bool alreadyOpen = false;
    // No file is written under the upper-case spelling, so this has to match the open document
    // without regard to case instead of loading another.
    EXPECT_EQ(documents.OpenDocumentPath(nullptr, folder.File("IMG/X.9.PNG").c_str(), false, &alreadyOpen, true),
              document);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(documents.Template().Documents().size(), 1u);
}

TEST_F(DocOpening, AnUnsupportedPathIsRefusedAndNeverRun) {
    const std::filesystem::path marker = folder.OsFile("ran");
    const std::filesystem::path script = folder.OsFile("run.sh");
    std::ofstream(script) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    // The script must be truly executable. Without this permission an attempt to run it would fail
    // by itself, and the missing marker would prove nothing.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EXPECT_EQ(Open(folder.File("run.sh")), nullptr);
    EXPECT_EQ(Open(folder.File("noext")), nullptr);
    EXPECT_EQ(Open(u""), nullptr);
    // One box for each refused path. ASSERT stops here on a wrong count because the next lines
    // index boxes 0 and 2, the latter being the empty path with its own message.
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_NE(boxes.texts[0].find("不支持打开文件"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[2].find("没有给出要打开的文件名"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The third argument, false in Open, is true here: the refusal still returns null but adds no
    // box to the three.
    EXPECT_EQ(documents.OpenDocumentPath(nullptr, folder.File("run.sh").c_str(), true, nullptr, true), nullptr);
    EXPECT_EQ(boxes.texts.size(), 3u);  // quiet
}

TEST_F(DocOpening, AFrameThatCannotBeMadeLeavesNoDocument) {
    // CreateDocumentFrame now returns false before it makes a page or changes the active document.
    host.createFails = true;
    const std::u16string path = WriteDoc("a.q");
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_TRUE(documents.Template().Documents().empty());
    // The cache entry must still exist after the failure, as the result is used without a null
    // check, but the open it counted has been taken back.
    EXPECT_EQ(cache.FindByName(path.c_str())->GetOpenCount(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("无法为文档"), std::string::npos);
}

TEST_F(DocOpening, TheSessionComesBackWithPositionsAndTheActiveDocument) {
    ASSERT_TRUE(solution.Create(u"s", folder.File("s.qsln").c_str(), nullptr));
    auto* project = new CQProject(&solution, &solution.Root());
    project->SetName(u"p");
    // The project file's folder, p, is the base for relative names: p/sub/a.q is stored as
    // "sub\a.q".
    project->SetProjectFilePath(folder.File("p/p.qprj").c_str());
    solution.Root().AppendChild(project);
    const std::u16string relative = WriteDoc("p/sub/a.q");
    ASSERT_TRUE(project->FindOrAddDocFile(relative.c_str(), nullptr, nullptr));
    const std::u16string absolute = WriteDoc("elsewhere/b.q");
    // Stored as "*c.q", with the star in place of the inst folder, so the entry needs neither a
    // project nor a full path.
    const std::u16string installed = WriteDoc("inst/c.q");

    CQuarrDevDoc* first = Open(relative);
    CQuarrDevDoc* second = Open(absolute);
    ASSERT_TRUE(first && second && Open(installed));
    EXPECT_EQ(first->GetDocProject(), project);  // found in the solution
    EXPECT_EQ(second->GetDocProject(), nullptr);
    first->SelectElement(41);
    // Each new frame makes its document active, so after three opens the third one is. Setting the
    // first makes the active flag differ from mere opening order.
    host.active = first;
    CNotSortedTextPropertyTable session;
    documents.WriteSession(session);
    // Entries are numbered from 1 in the order of opening, so file1 is the project's document and
    // file3 the installed one.
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.num_files", u"")), "3");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file3.name", u"")), "*c.q");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file1.name", u"")), "sub\\a.q");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file1.pos", u"")), "41");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file1.active", u"")), "true");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file1.inside_project", u"")), "p");
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file2.name", u"")), LogText(absolute.c_str()));
    EXPECT_EQ(LogText(session.GetValue(u"opened_files.file2.pos", u"")), "0");
    // With nullptr as the default, a null result proves that the key was never written. An empty
    // default could not tell a missing key from an empty value.
    EXPECT_EQ(session.GetValue(u"opened_files.file2.active", nullptr), nullptr);
    EXPECT_EQ(session.GetValue(u"opened_files.file2.inside_project", nullptr), nullptr);

    // The restore has to open the files again, not find them still open with their old positions.
    documents.CloseAllDocuments();
    ViewerLog().clear();
    EXPECT_TRUE(documents.RestoreSession(session));
    ASSERT_EQ(documents.Template().Documents().size(), 3u);
    EXPECT_NE(documents.FindOpenDocument(installed.c_str()), nullptr);
    CQuarrDevDoc* reopened = documents.FindOpenDocument(relative.c_str());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetDocProject(), project);
    EXPECT_EQ(reopened->GetCurrentElement(), 41);
    EXPECT_EQ(host.active, reopened);
    // The restore reopens three documents but asks for one update for them all, so the count goes
    // from 3 to 4, not to 6.
    EXPECT_EQ(host.frameUpdates, 4);  // three opens and the restored session

    // Without its project a relative entry is skipped; absolute and "*" ones still open.
    documents.CloseAllDocuments();
    // SetOrAdd also gives the key to file2, which had none, so all three entries name a missing
    // project and only the form of the name decides which one is dropped.
    for (const WCHAR* key : {u"opened_files.file1.inside_project", u"opened_files.file2.inside_project",
                             u"opened_files.file3.inside_project"})
        session.GetStore()->SetOrAdd(key, u"gone");
    // Skipping an entry does not make the restore fail: two of three documents open and the result
    // is still true.
    EXPECT_TRUE(documents.RestoreSession(session));
    ASSERT_EQ(documents.Template().Documents().size(), 2u);
    EXPECT_EQ(documents.FindOpenDocument(relative.c_str()), nullptr);
    EXPECT_TRUE(boxes.texts.empty());  // quietly
}

TEST_F(DocOpening, AnEmptySessionWritesNoCount) {
    CNotSortedTextPropertyTable session;
    documents.WriteSession(session);
    // Not even a count of 0 is stored, and a table without the count makes RestoreSession return
    // false.
    EXPECT_EQ(session.GetStore()->GetCount(), 0);
    EXPECT_FALSE(documents.RestoreSession(session));
}

// Files changed by another program: offered at each activation until the user says yes; a document
// without a viewer cannot take the new content and is listed.
TEST_F(DocOpening, ChangedDocsAreOfferedUntilReloaded) {
    CQuarrDevDoc* shown = Open(WriteDoc("a.q"));
    // The switch is static and is read while a document is opened, so it is turned off between the
    // two opens: a.q has a viewer and b.q has none. SetUp turns it on again for the next test.
    ViewerDocument::giveViewer = false;
    CQuarrDevDoc* plain = Open(WriteDoc("b.q"));
    ASSERT_TRUE(shown && plain);
    documents.CheckChangedDocuments();
    EXPECT_TRUE(boxes.texts.empty());  // nothing changed

    // WriteDoc saves the same default document again, so the file time is what marks the change.
    // The pause keeps the two times apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const char* name : {"a.q", "b.q"}) WriteDoc(name);  // written anew: a later time
    boxes.answers = {wxID_NO};
    documents.CheckChangedDocuments();
    // Both files share one question, numbered in opening order. The answer No leaves them pending
    // for the next check.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("1. " + LogText(folder.File("a.q").c_str())), std::string::npos);
    EXPECT_NE(boxes.texts[0].find("2. " + LogText(folder.File("b.q").c_str())), std::string::npos);

    ViewerLog().clear();
    boxes.answers = {wxID_YES};
    // The recorder is past its first answer by now, so the index goes back to 0 for the new list.
    // The texts are kept: one old question, one new question and one failure report make 3.
    boxes.next = 0;
    documents.CheckChangedDocuments();
    ASSERT_EQ(boxes.texts.size(), 3u);  // asked again, then the one that failed
    EXPECT_EQ(ViewerLog(), std::vector<std::string>{"InsertDocumentContent"});
    EXPECT_EQ(boxes.texts[2].find(LogText(folder.File("a.q").c_str())), std::string::npos);
    // The failure report numbers its own list: b.q was 2 in the question and is 1 here, as a.q was
    // reloaded.
    EXPECT_NE(boxes.texts[2].find("1. " + LogText(folder.File("b.q").c_str())), std::string::npos);
    EXPECT_TRUE(shown->GetComDoc()->IsReloaded());
    EXPECT_FALSE(shown->GetComDoc()->HasFileChanged());
    EXPECT_TRUE(plain->GetComDoc()->HasFileChanged());
}

TEST_F(DocOpening, SampleReferencesNeedEveryFieldAndAnElement) {
    const struct {
        const WCHAR* text;
        bool valid;
        const char16_t* project;
        std::int64_t element;
        const char16_t* path;
    } cases[] = {
        {u"@sample:t.1,proj,1aF,\\s\\a.q", true, u"proj", 0x1AF, u"\\s\\a.q"},
        {u"@sample:t.1, proj,  10,  \\s\\b c.q", true, u"proj", 0x10, u"\\s\\b c.q"},
        {u"@sample:t.1,proj,0,\\s\\a.q", false, nullptr, 0, nullptr},  // element 0
        {u"@sample:t.1,proj,1f", false, nullptr, 0, nullptr},          // three fields
        {u"@sample:t.1,proj", false, nullptr, 0, nullptr},
        {u"sample:t.1,proj,1,\\a.q", false, nullptr, 0, nullptr},
        {u"@sample:t.1", false, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        CSampleReference reference;
        ASSERT_EQ(ParseSampleReference(c.text, reference), c.valid) << LogText(c.text);
        if (!c.valid) continue;
        EXPECT_EQ(reference.typeId, u"t.1");
        EXPECT_EQ(reference.project, c.project);
        EXPECT_EQ(reference.elementId, c.element);
        EXPECT_EQ(reference.path, c.path);
    }
    // Without that project type's samples open nothing is shown or opened.
    CProjectBuilder builder(quarrHost, messages, nullptr);
    CSolutionSession session(quarrHost, messages, builder);
    session.SetDocuments(&documents);
    // Row 0 parses correctly, so false comes from a step after the parsing.
    EXPECT_FALSE(session.GotoSampleElement(cases[0].text));
    EXPECT_TRUE(documents.Template().Documents().empty());
}

namespace {

// Another instance that has one solution open, and the instances brought forward.
class OneOtherInstance : public IOtherInstances {
public:
    // Any non-zero result means that an instance was found. The number must come back unchanged in
    // Activate, and 0 stands for none.
    int FindWithSolution(const WCHAR* path) override { return path == openPath ? 4242 : 0; }
    bool Activate(int process) override {
        activated.push_back(process);
        return true;
    }
    std::u16string openPath;
    std::vector<int> activated;
};

}  // namespace

// Yes goes to the other instance and Cancel opens nothing: both end the opening; No opens it here too
// (this file is no solution, so the opening then fails). Nobody else has it: no question.
TEST_F(DocOpening, ASolutionOpenInAnotherInstanceAsksWhereToGo) {
    CProjectBuilder builder(quarrHost, messages, nullptr);
    CSolutionSession session(quarrHost, messages, builder);
    session.SetDocuments(&documents);
    OneOtherInstance others;
    session.SetOtherInstances(&others);
    const std::u16string path = fake_solution_host::WriteFile(folder, "p/s.qsln", "not a solution");
    others.openPath = path;
    const struct {
        int answer;
        bool result;
        std::vector<int> activated;
    } cases[] = {{wxID_YES, true, {4242}}, {wxID_CANCEL, true, {}}, {wxID_NO, false, {}}};
    for (const auto& c : cases) {
        boxes.texts.clear();
        // The first answer goes to the question about the other instance. The two OKs are there
        // for boxes that follow, such as the failure after No.
        boxes.answers = {c.answer, wxID_OK, wxID_OK};
        boxes.next = 0;
        others.activated.clear();
        EXPECT_EQ(session.OpenSolution(path.c_str()), c.result) << c.answer;
        EXPECT_EQ(others.activated, c.activated) << c.answer;
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_NE(boxes.texts[0].find("已在另一个 quarrdev 中打开"), std::string::npos) << boxes.texts[0];
        // Holds for all three answers: even the failed opening after No leaves the solution
        // without a path.
        EXPECT_TRUE(IsEmptyText(solution.GetPath()));
    }
    others.openPath = u"elsewhere";
    boxes.texts.clear();
    boxes.next = 0;
    EXPECT_FALSE(session.OpenSolution(path.c_str()));
    // The failed opening may show boxes of its own, so each text is checked for the question
    // instead of expecting no boxes.
    for (const std::string& text : boxes.texts) EXPECT_EQ(text.find("已在另一个 quarrdev 中打开"), std::string::npos);
}
