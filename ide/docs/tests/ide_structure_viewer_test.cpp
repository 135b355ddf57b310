// The IDE's opener of the program-structure viewer over a solution of the fixture's documents: the
// warnings when there is nothing to show, the project's documents and title handed to the viewer, a
// document entry opening at its page, one viewer at a time, and the editor jump refusing unknown keys.
#include "ide/docs/structure_viewer/ide_structure_viewer.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>

#include "ide/docs/tests/structure_fixture.h"
#include "ide/documents/app_documents.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/scratch_surface.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "ide/tests/box_recorder.h"
#include "ui/wx_convert.h"

using namespace structure_fixture;

namespace {

// The viewer's modal run, answered at once: what the viewer showed, and whether a second one opened.
class CViewerCatcher : public wxModalDialogHook {
public:
    explicit CViewerCatcher(CIdeStructureViewer& viewer) : m_viewer(viewer) { Register(); }
    ~CViewerCatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* viewer = dynamic_cast<CPrgStructViewDialog*>(dialog);
        if (!viewer) return wxID_NONE;
        titles.push_back(Utf8(FromWxString(viewer->GetTitle())));
        records = viewer->Model().Records().size();
        page = viewer->History().Current() ? viewer->History().Current()->target : CDocLinkTarget{};
        secondOpened = m_viewer.ShowProgramStructure(nullptr, m_project, false);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    CQProject* m_project = nullptr;
    std::vector<std::string> titles;
    std::size_t records = 0;
    CDocLinkTarget page{};
    bool secondOpened = false;

private:
    CIdeStructureViewer& m_viewer;
};

class CFixtureSolutionHost : public CSolutionHostLink {
public:
    using CSolutionHostLink::CSolutionHostLink;
    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override {
        return id && std::u16string_view(id) == entry.typeRecord->projectTypeId ? &entry : nullptr;
    }
    CProjectTypeEntry entry;
};

class StructureViewerOpenerTest : public StructureFixture {
protected:
    void SetUp() override {
        StructureFixture::SetUp();
        if (!loaded) return;
        GetHistorySetting().prgStructViewState.Reset();
        link.entry.typeRecord = &type;
        SetSolutionHost(&link);
        host.DocCache().SetProvider(provider.get());
        appDocuments = std::make_unique<CAppDocuments>(messages, host.DocCache(), *provider, host.Solution());
        viewer = std::make_unique<CIdeStructureViewer>(host, *appDocuments, messages, scratch, nullptr,
                                                       QUARR_DATA_DIR);
    }
    void TearDown() override {
        viewer.reset();
        appDocuments.reset();
        host.Solution().Reset();
        host.DocCache().ReleaseAll();
        SetSolutionHost(nullptr);
        GetHistorySetting().prgStructViewState.Reset();
        StructureFixture::TearDown();
    }
    // A solution of one project "应用" holding a.tsq and b.tsq of the fixture; b.tsq's entry is kept.
    CQProject* OpenSolution() {
        CQSolution& solution = host.Solution();
        CWString error;
        EXPECT_TRUE(solution.Create(u"方案", folder.File("proj/s.qsln").c_str(), &error))
            << Utf8(error.GetText());
        CQProject* project = solution.Root().AddNewProject(&solution, &link.entry, u"应用",
                                                           folder.File("proj/p.qprj").c_str());
        if (!project) return nullptr;
        project->FindOrAddDocFile(folder.File("proj/a.tsq").c_str(), nullptr, nullptr);
        entryB = project->FindOrAddDocFile(folder.File("proj/b.tsq").c_str(), nullptr, nullptr);
        return project;
    }

    CProjectTypeRecord type = MakeProjectType(u"t.2", u"类型二");
    CBoxRecorder boxes;
    CAppMessages messages{host, boxes};
    CFixtureSolutionHost link{host, messages};
    std::unique_ptr<CAppDocuments> appDocuments;
    CScratchSurface scratch;
    std::unique_ptr<CIdeStructureViewer> viewer;
    CQDocFile* entryB = nullptr;
};

TEST_F(StructureViewerOpenerTest, WithoutASolutionItWarnsUnlessOnlyAsked) {
    if (!loaded) return;
    EXPECT_EQ(GetProgramStructure(), viewer.get());
    EXPECT_FALSE(viewer->ShowProgramStructure(nullptr, nullptr, true));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(viewer->ShowProgramStructure(nullptr, nullptr, false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], Utf8(GetIdeMessageText(kMsgPrgStructNoSolution)));
    // The editor jump needs a document the IDE knows.
    EXPECT_FALSE(viewer->GotoComDocument(nullptr, 0, 0));
    EXPECT_FALSE(viewer->GotoComDocument(nullptr, 0x7FFF0001, 5));
    viewer.reset();
    EXPECT_EQ(GetProgramStructure(), nullptr);
}

TEST_F(StructureViewerOpenerTest, AProjectOpensWithItsDocumentsAndADocumentAtItsPage) {
    if (!loaded) return;
    CQProject* project = OpenSolution();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(viewer->ShowProgramStructure(nullptr, project, true));
    CViewerCatcher catcher(*viewer);
    catcher.m_project = project;
    EXPECT_TRUE(viewer->ShowProgramStructure(nullptr, project, false));
    ASSERT_EQ(catcher.titles.size(), 1u);
    EXPECT_EQ(catcher.titles[0], "查看程序结构 - 应用");
    EXPECT_EQ(catcher.records, 2u);
    EXPECT_EQ(catcher.page.value, 0x1000000u);  // the own documents' overview
    EXPECT_FALSE(catcher.secondOpened);         // one viewer at a time

    // A document entry: its project's viewer, opened at the document's page.
    CQDocFile* entry = entryB;
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(viewer->ShowProgramStructure(entry, nullptr, false));
    ASSERT_EQ(catcher.titles.size(), 2u);
    ASSERT_NE(entry->GetBoundDoc(), nullptr);
    EXPECT_EQ(catcher.page.docKey, std::uint64_t(entry->GetBoundDoc()->GetId()));
    EXPECT_EQ(catcher.page.value, 0u);
    EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
