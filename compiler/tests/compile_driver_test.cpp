// Tests of the front-end driver: the abort checks between the passes, the success rule, the context's
// reset, and the checks the driver runs itself (keyword support, the startup method's place, members
// that declare one exclusive identifier, the document copies of analysis-only compiles).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attr_words.h"
#include "compiler/compile_message.h"
#include "compiler/debug_info_object.h"
#include "compiler/source_file_info.h"
#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

// Sets the compile's abort flag when the first message arrives, as a stop request during a pass would.
class AbortingHelper : public CRecordingCompileHelper {
public:
    // The flag is held by reference, so it must outlive the helper. Here it is the abort flag of
    // the fixture's project, the one the driver reads.
    explicit AbortingHelper(std::atomic<std::int64_t>& flag) : m_flag(flag) {}
    // The flag is set before the message is recorded, so the message that triggers the abort still
    // lands in the list. The base class's result is returned unchanged, so the reporting pass sees
    // an ordinary report and learns of the abort only from the flag.
    std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) override {
        m_flag = 1;
        return CRecordingCompileHelper::OutputMessage(element, kind, text);
    }

private:
    std::atomic<std::int64_t>& m_flag;
};

class DriverTest : public testing::Test {
protected:
    // Every test gets a fresh fixture: a project whose document 0 is a.tsq and whose top group
    // holds the class 甲. Tests reach the document through documents.GetAt(0).
    DriverTest() {
        CPrgDocData* doc = project.NewDocument(u"示例.程序", u"a.tsq");
        top = &doc->GetTopGroup();
        cls = AddElement(top, kPrgKindClass, u"甲");
    }

    // Adds a method to child group 1 of the owner. exclusiveIds is the raw list without quotes;
    // null leaves both attributes off.
    CPrgElement* AddMethod(CPrgElement* owner, const WCHAR* name, const WCHAR* exclusiveIds = nullptr) {
        CPrgElement* method = AddChild(owner, 1, kPrgKindMethod, name);
        // A member that declares an exclusive identifier is kept, so that it takes part in the check.
        if (exclusiveIds) {
            // The attribute starts empty and SetValueQuoted adds the quotes: 示例.键 is stored as
            // "示例.键", the form the program text shows.
            method->AddAttribute(kAttrNameExclusiveId.text, u"")->SetValueQuoted(exclusiveIds);
            method->AddAttribute(u"@强制输出", u"真");
        }
        return method;
    }

    std::vector<std::u16string> MessageTexts() const {
        std::vector<std::u16string> texts;
        for (const RecordedMessage& m : project.helper.messages) texts.push_back(m.text);
        return texts;
    }

    CTestProject project;
    CPrgElementGroup* top;
    CPrgElement* cls;
};

using Texts = std::vector<std::u16string>;

TEST_F(DriverTest, ACleanProjectCompilesAndTheContextStartsAfresh) {
    // Leftovers of an earlier compile. The counters must restart at 1, not 0, and neither the
    // stale base class nor the stale table entry may survive into the new compile.
    project.context.tempNameCounter = 7;
    project.context.flowStamp = 9;
    project.context.defaultBaseClass = cls;
    project.context.toTextMethods[3] = cls;
    EXPECT_TRUE(project.Compile());
    EXPECT_EQ(project.context.tempNameCounter, 1u);
    EXPECT_EQ(project.context.generatedNameCounter, 1u);
    EXPECT_EQ(project.context.flowStamp, 1u);
    EXPECT_EQ(project.context.toTextMethods[3], nullptr);
    // Read from the output rather than the context: the class planted in the context must not
    // reach the result.
    EXPECT_EQ(project.output.defaultBaseClass, nullptr);
    ASSERT_NE(project.output.debugInfo, nullptr);
    EXPECT_TRUE(project.helper.messages.empty());
}

TEST_F(DriverTest, SuccessDependsOnTheErrorCountAndTheAbortFlag) {
    // Messages reported before the call count as well, because Compile does not reset the error
    // count. That is how a project without faults can be made to fail here.
    ReportCompileMessage(project.context, cls, kCompileMsgDeprecatedUseWarning, u"甲");
    EXPECT_TRUE(project.Compile());  // a warning alone does not fail a compile
    ReportCompileMessage(project.context, cls, kCompileMsgClassNotFound, u"甲");
    EXPECT_FALSE(project.Compile());
}

TEST_F(DriverTest, AnAbortBeforeTheCallRunsNoPass) {
    // Two methods with one key would give conflict messages and lose their attributes. An empty
    // message list and an attribute still in place therefore show together that no pass ran.
    AddMethod(cls, u"开", u"示例.键");
    AddMethod(cls, u"关", u"示例.键");
    project.abortFlag = 1;
    EXPECT_FALSE(project.Compile());
    EXPECT_TRUE(project.helper.messages.empty());
    EXPECT_NE(cls->GetChildGroup(1)->GetAt(0)->FindAttributeText(kAttrNameExclusiveId.text,
                                                                 kAttrNameExclusiveId.hash),
              nullptr);
}

TEST_F(DriverTest, AnAbortDuringAPassLetsItFinishAndStopsAtTheNextCheck) {
    AbortingHelper aborting(project.abortFlag);
    // From here messages go to the local helper, so the assertions read aborting.messages and not
    // project.helper.
    project.environment.helper = &aborting;
    // Each rg_ name draws one message in the declaration pass. The first sets the flag; the second
    // proves that the pass still went on to the next variable.
    AddChild(cls, 1, kPrgKindVariable, u"rg_一", u"整数");
    AddChild(cls, 1, kPrgKindVariable, u"rg_二", u"整数");
    // Bait for the conflict check: had it run, its messages would raise the count above 2.
    AddMethod(cls, u"开", u"示例.键");
    AddMethod(cls, u"关", u"示例.键");
    EXPECT_FALSE(project.Compile());
    // The declaration pass ran to its end; the passes after it, and the member-conflict check, did not.
    ASSERT_EQ(aborting.messages.size(), 2u);
    EXPECT_EQ(aborting.messages[0].elementName, u"rg_一");
    EXPECT_EQ(aborting.messages[1].elementName, u"rg_二");
}

TEST_F(DriverTest, KeywordSupportTableOfTheProjectType) {
    // Ids 0 to 3 are known; 2 (字符) is switched off.
    const std::uint8_t flags[] = {1, 1, 0, 1};
    // An id is supported when it lies below the count and its flag is 1. With a count of 4, id 3
    // passes, id 2 fails by its flag, and 5, 7, 8, 9 and 23 fail because they lie past the end.
    const KEYWORD_SUPPORT_TABLE table{4, flags};
    CPrgElement* variable = AddChild(cls, 1, kPrgKindVariable, u"量");
    CPrgElementCompilingData* data = DataOf(variable);
    // -1 means that the place holds no keyword id. The last case fills three places: type 2 is
    // switched off, constant class type 3 is supported and stays silent, and attribute type 7 is
    // past the table, so two messages come, the data type's first.
    const struct {
        int typeId, constClassType, nodeId;
        std::int64_t attributeType;
        Texts expected;
    } cases[] = {
        {3, -1, -1, -1, {}},
        {2, -1, -1, -1, {u"关键字\"字符\"没有被当前项目类型支持"}},
        {5, -1, -1, -1, {u"关键字\"长整数\"没有被当前项目类型支持"}},
        {-1, 9, -1, -1, {u"关键字\"文本型\"没有被当前项目类型支持"}},
        {-1, -1, 23, -1, {u"关键字\".\"没有被当前项目类型支持"}},
        {0, -1, -1, 8, {u"关键字\"逻辑型\"没有被当前项目类型支持"}},
        {2, 3, -1, 7, {u"关键字\"字符\"没有被当前项目类型支持", u"关键字\"小数\"没有被当前项目类型支持"}},
    };
    for (const auto& c : cases) {
        project.helper.messages.clear();
        data->dataType.basicTypeId = c.typeId;
        data->MakeDeclaration().constClassType = c.constClassType;
        data->nodeId = c.nodeId;
        // One variable serves all cases, so the attribute of the case before must go. Otherwise
        // the type 8 of the sixth case would still be there in the seventh, which expects only 2
        // and 7.
        variable->RemoveAttributes(0, variable->GetAttributeCount());
        if (c.attributeType != -1) {
            // The checked type sits in the parsed value; the attribute's text stays the same
            // whatever the type.
            auto* converted = new CAttrCompilingData;
            converted->valueBasicType = c.attributeType;
            variable->AddAttribute(u"@说明", u"\"x\"")->SetParsedValue(converted);
        }
        // The declaration passes give every element fresh compiling data, so the check runs alone here.
        project.environment.keywordSupport = &table;
        project.context.CheckKeywordSupport();
        EXPECT_EQ(MessageTexts(), c.expected) << c.typeId;
    }
}

TEST_F(DriverTest, KeywordSupportReachesStatementOperandsAndExcludedDocuments) {
    // Only id 0 is known, so the ids 24 and 1 planted below are both unsupported.
    const std::uint8_t flags[] = {1};
    const KEYWORD_SUPPORT_TABLE table{1, flags};
    project.environment.keywordSupport = &table;
    CPrgElement* method = AddMethod(cls, u"做");
    CPrgElement* statement = AddStatement(method, u"甲 = 1");
    // The id is put on an operand inside the statement, not on the statement itself, so the check
    // has to descend to find it.
    DataOf(statement->GetGroup0ElementAt(1))->nodeId = 24;
    CPrgDocData* excluded = project.NewDocument(u"示例.略", u"b.tsq");
    // Being kept out of the compile does not exempt a document: its class is reported too, after
    // the findings of the first document.
    excluded->AddFlags(PRG_DOC_FLAG_NOT_COMPILED);
    DataOf(AddElement(&excluded->GetTopGroup(), kPrgKindClass, u"乙"))->dataType.basicTypeId = 1;
    project.context.CheckKeywordSupport();
    EXPECT_EQ(MessageTexts(), (Texts{u"关键字\"$取数组成员\"没有被当前项目类型支持",
                                     u"关键字\"短整数\"没有被当前项目类型支持"}));
}

TEST_F(DriverTest, StartupMethodMustLieInTheStartupClass) {
    CPrgElement* inside = AddMethod(cls, u"启动方法");
    CPrgElement* other = AddElement(top, kPrgKindClass, u"乙");
    CPrgElement* outside = AddMethod(other, u"启动方法");
    // A separate output with hand-set startup members lets the check run alone, without a compile
    // choosing them.
    CCompileOutput output;
    output.startupClass = cls;
    output.startupMethod = inside;
    project.context.CheckStartupMethodPlacement(output);
    EXPECT_TRUE(project.helper.messages.empty());
    // Both methods have the same name and only the owner differs, so the check must go by where
    // the method lies.
    output.startupMethod = outside;
    project.context.CheckStartupMethodPlacement(output);
    ASSERT_EQ(project.helper.messages.size(), 1u);
    EXPECT_EQ(project.helper.messages[0].element, outside);
    // The class is called 启动类 in the text although the startup class here is named 甲, so that word
    // does not come from the class's name.
    EXPECT_EQ(project.helper.messages[0].text, u"名为\"启动方法\"的启动方法必须位于名为\"启动类\"的启动类中");
}

TEST_F(DriverTest, MembersSharingAnExclusiveIdentifierConflict) {
    // A conflict gives one heading naming all members, then one message per member with its place.
    // Lists may be split by commas or line breaks: in the third case 二 also holds 示例.另, which
    // clashes with nobody, yet still joins the conflict over 示例.键. In the last case 单名 has no
    // point and is refused, while a.b and c.d on two lines pass.
    const struct {
        std::vector<const WCHAR*> ids;  // "@独有标识" of methods 一, 二, 三 (null: none)
        Texts expected;
    } cases[] = {
        {{u"示例.键", u"示例.另"}, {}},
        {{u"示例.键", u"示例.键"},
         {u"成员\"一, "
          u"二\"之间存在功能冲突,用户程序只能选择使用其中的任意一个而不能同时使用,这些成员的定义位置如下:",
          u"通常方法: 一", u"通常方法: 二"}},
        {{u"示例.键", u"示例.另,示例.键", u"示例.键"},
         {u"成员\"一, 二, "
          u"三\"之间存在功能冲突,用户程序只能选择使用其中的任意一个而不能同时使用,这些成员的定义位置如下:",
          u"通常方法: 一", u"通常方法: 二", u"通常方法: 三"}},
        {{u"示例.键, 单名", nullptr, u"a.b\r\nc.d"},
         {u"无效的独有标志文本\"单名\",必须为以至少一个或多个句点分隔的名称文本组成."}},
    };
    for (const auto& c : cases) {
        project.helper.messages.clear();
        // Methods of the case before would otherwise clash with the new ones.
        cls->GetChildGroup(1)->RemoveElements(0, cls->GetChildGroupCount(1));
        const WCHAR* names[] = {u"一", u"二", u"三"};
        for (std::size_t i = 0; i < c.ids.size(); ++i) AddMethod(cls, names[i], c.ids[i]);
        // The result is not checked, since errors of earlier cases still count and would fail a
        // later case that is itself in order.
        project.Compile();
        EXPECT_EQ(MessageTexts(), c.expected);
        // The attribute is removed from every method, whether or not it took part in a conflict.
        for (std::int64_t i = 0; i < cls->GetChildGroupCount(1); ++i)
            EXPECT_FALSE(cls->GetChildGroup(1)->GetAt(i)->HasAttribute(kAttrNameExclusiveId));
    }
}

TEST_F(DriverTest, ConflictsSpanDocumentsAndPassOverTemplateBases) {
    AddMethod(cls, u"一", u"示例.键");
    CPrgDocData* other = project.NewDocument(u"示例.其它", u"b.tsq");
    CPrgElement* otherClass = AddElement(&other->GetTopGroup(), kPrgKindClass, u"乙", nullptr);
    // A class can declare an identifier itself and then conflicts with a method. The quotes are
    // written out here because AddAttribute is given the finished value text.
    otherClass->AddAttribute(kAttrNameExclusiveId.text, u"\"示例.键\"");
    otherClass->AddAttribute(u"@强制输出", u"真");
    CPrgElement* templateBase = AddElement(&other->GetTopGroup(), kPrgKindClass, u"模板");
    DataOf(templateBase)->flags = PECD_TEMPLATE_BASE;
    AddMethod(templateBase, u"三", u"示例.键");
    EXPECT_FALSE(project.Compile());
    // One heading and two places. The method 三 of the template base has the same key, so counting
    // it would give a fourth message.
    ASSERT_EQ(project.helper.messages.size(), 3u);
    // The heading belongs to no single element; the messages after it carry the members.
    EXPECT_EQ(project.helper.messages[0].element, nullptr);
    EXPECT_EQ(project.helper.messages[1].text, u"通常方法: 一");
    EXPECT_EQ(project.helper.messages[2].text, u"类: 乙");
    EXPECT_EQ(project.helper.messages[2].element, otherClass);
}

TEST_F(DriverTest, AnOutputWithoutDebugInformationIsNotCompiled) {
    // The reference is given up before the pointer is cleared, as the object could not be reached
    // afterwards.
    project.output.debugInfo->Release();
    project.output.debugInfo = nullptr;
    EXPECT_FALSE(CompilePrograms(project.context, false, project.output));
}

TEST_F(DriverTest, AnalysisCopiesLeaveOutHiddenAndLibraryDocuments) {
    CPrgDocData* own = project.documents.GetAt(0).data;
    CPrgDocData* hidden = project.NewDocument(u"示例.隐", u"h.tsq");
    hidden->SetSecondFlags(PRG_DOC_FLAG2_HIDDEN_DECLARATIONS);
    CPrgDocData* library = project.NewDocument(u"示例.库", u"lib.tsq");
    auto* libraryData = new CDocCompilingData;
    libraryData->flags = DOC_COMPILING_LIBRARY;
    library->SetCompilingData(libraryData);
    CSourceFileCopies copies;
    // Taken before copying, so that the one reference the copy list adds, and gives back in Clear,
    // can be measured.
    const std::int64_t references = own->GetRefCount();
    project.context.CopySourceDocuments(copies);
    ASSERT_EQ(copies.GetCount(), 1);
    EXPECT_EQ(copies.GetAt(0).document, own);
    EXPECT_EQ(std::u16string(copies.GetAt(0).path), u"a.tsq");
    // The copy is a document of its own, while the entry's document member still points to the
    // original.
    EXPECT_NE(copies.GetAt(0).copy, own);
    EXPECT_EQ(copies.GetAt(0).copy->GetTopGroup().GetAt(1)->GetName(), std::u16string(u"甲"));
    EXPECT_EQ(own->GetRefCount(), references + 1);
    copies.Clear();
    EXPECT_EQ(own->GetRefCount(), references);
}

TEST_F(DriverTest, AnalysisOnlyCompileRecordsEachOwnDocumentOnceAsItWasBeforeThePasses) {
    CPrgElement* open = AddMethod(cls, u"开", u"示例.键");
    project.NewDocument(u"示例.另", u"A.TSQ");  // the same path in another letter case
    project.NewDocument(u"示例.三", u"c.tsq");
    project.NewDocument(u"示例.隐", u"h.tsq")->SetSecondFlags(PRG_DOC_FLAG2_HIDDEN_DECLARATIONS);
    // Of the five paths only a.tsq is new: A.TSQ repeats it in other letters, c.tsq matches the
    // C.tsq already listed, and h.tsq is hidden. The list thus grows from 1 to 2.
    CSourceFileInfoList list;
    auto* existing = new CQuarrSourceFileAIInfo;
    existing->path.Assign(u"C.tsq");
    existing->programText.Assign(u"kept");
    list.Append(existing);
    // Setting the list is what makes the compile an analysis-only one.
    project.environment.sourceInfoList = &list;

    EXPECT_TRUE(project.Compile());
    ASSERT_EQ(list.GetCount(), 2);
    // The same object with its old text: an entry already present is neither replaced nor
    // refreshed.
    EXPECT_EQ(list.GetAt(0), existing);
    EXPECT_EQ(std::u16string(existing->programText.GetText()), u"kept");
    const CQuarrSourceFileAIInfo* record = list.GetAt(1);
    EXPECT_EQ(std::u16string(record->path.GetText()), u"a.tsq");
    const std::u16string text = record->programText.GetText();
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(text.rfind(u"<Quarr程序", 0), 0u);
    EXPECT_NE(text.find(u"包 示例.程序"), std::u16string::npos);
    // The copy was taken before the passes: it still holds the attribute the conflict check removed.
    EXPECT_NE(text.find(u"@独有标识 = \"示例.键\""), std::u16string::npos);
    EXPECT_FALSE(open->HasAttribute(kAttrNameExclusiveId));
    EXPECT_EQ(project.documents.GetAt(0).data->GetRefCount(), 1);  // the copies let go of the documents

    // A failed analysis compile records nothing.
    CSourceFileInfoList failedList;
    // An empty list, so that no document could be passed over as already recorded.
    project.environment.sourceInfoList = &failedList;
    ReportCompileMessage(project.context, cls, kCompileMsgClassNotFound, u"乙");
    EXPECT_FALSE(project.Compile());
    EXPECT_EQ(failedList.GetCount(), 0);
}

// The editor's collapsed states are not part of the recorded program text.
TEST_F(DriverTest, AnalysisRecordsHoldNoCollapsedStates) {
    cls->SetEditFlags(cls->GetEditFlags() | PRG_EDIT_FOLDED);
    CPrgElement* note = cls->GetChildGroup(1)->InsertNewElement(kPrgKindConstant, 0);
    note->SetName(u"注");
    note->SetValueText(u"1");
    note->SetLineText(u"第一行\n第二行");
    note->SetEditFlags(PRG_EDIT_ONE_ROW | PRG_EDIT_RUN_COLLAPSED);
    CWString shown;
    project.documents.GetAt(0).data->WriteSourceText(shown);
    // Guards the last assertion: without it, a document that never wrote the states would pass as
    // well.
    ASSERT_NE(std::u16string(shown.GetText()).find(u"折叠2"), std::u16string::npos);  // the document has them
    CSourceFileInfoList list;
    project.environment.sourceInfoList = &list;
    EXPECT_TRUE(project.Compile());
    ASSERT_EQ(list.GetCount(), 1);
    const std::u16string text = list.GetAt(0)->programText.GetText();
    // The constant itself must be recorded, so that the missing states do not merely come from a
    // missing element.
    EXPECT_NE(text.find(u"注"), std::u16string::npos);
    EXPECT_EQ(text.find(u"折叠"), std::u16string::npos);  // also the start of "折叠2"
}

}  // namespace
