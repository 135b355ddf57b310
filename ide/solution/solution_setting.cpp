// The item array of a solution's options and the choice list of its active project.
#include "ide/solution/solution_setting.h"

#include <vector>

#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"

namespace {

// Describes the options of a solution as property items, whose arg tells GetItem and SetItem which
// string is meant. The active project is held as a name only: GetProjectChoices lists the names to
// pick from, and ValidateActiveProject brings a stored name back in line with the owner's tree.
const EDITING_PROP_ITEM kSolutionItems[] = {
    PropItem({.arg = CQSolutionSetting::kActiveProjectName,
              .key = u"active_project_name",
              .caption = u"活动项目名称",
              .description = u"记录解决方案中当前活动项目的名称",
              .valueKind = kPropItemText,
              .editorKind = kPropEditPickText,
              .getter = MakePropGetter(&CQSolutionSetting::GetItem),
              .setter = MakePropSetter(&CQSolutionSetting::SetItem),
              .textChoices = MakePropChoices(&CQSolutionSetting::GetProjectChoices),
              .category = u"通常"}),
    PropItem({.arg = CQSolutionSetting::kIntermediatePath,
              .key = u"intermediate_path",
              .caption = u"编译中间数据目录",
              .description =
                  u"指定本解决方案中所有项目的编译临时文件根目录路径,为空表示未设置,如果不为绝对路径则相"
                  u"对解决方案所处目录.\r\n项目的最终编译临时文件根目录路径确定方式为: "
                  u"首先检查本属性,然后检查全局选项里面的\"编译中间数据目录\"属性,"
                  u"如果均未设置则使用解决方案所处目录下的\"_int\"子目录.",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CQSolutionSetting::GetItem),
              .setter = MakePropSetter(&CQSolutionSetting::SetItem)}),
    {},
};

}  // namespace

void CQSolutionSetting::CopyFrom(const CEditingPropTable& other) {
    CEditingPropTable::CopyFrom(other);
    // The class test makes the cast valid; a table of another class leaves m_owner unchanged. With
    // the owner taken over, the copy looks up its projects in the same tree as other.
    if (other.IsKindOf(&ClassIdentity())) m_owner = static_cast<const CQSolutionSetting&>(other).m_owner;
}

const EDITING_PROP_ITEM* CQSolutionSetting::Items() { return kSolutionItems; }

void CQSolutionSetting::GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable*) const {
    // Any arg but kActiveProjectName means the intermediate path, so a further item needs its own
    // branch here and in SetItem.
    value.SetText(arg == kActiveProjectName ? activeProjectName.GetText() : intermediatePath.GetText());
}

void CQSolutionSetting::SetItem(std::int32_t arg, const CPropValue& value) {
    WCHAR buffer[CPropValue::kTextBufferUnits];
    (arg == kActiveProjectName ? activeProjectName : intermediatePath).Assign(value.ToText(buffer));
}

void CQSolutionSetting::GetProjectChoices(std::int32_t, CWString& choices) const {
    choices.Free();
    if (m_owner) {
        const CQFilter& root = m_owner->Root();
        std::vector<CQFilter*> projects;
        // This pass takes only projects directly under the root, the next one those below each
        // root child. A root holding folder F with project B, followed by project A, gives A, B.
        for (std::int64_t i = 0; i < root.GetChildCount(); ++i)
            if (root.GetChildAt(i)->GetKind() == CQFilter::kKindProject)
                projects.push_back(root.GetChildAt(i));
        for (std::int64_t i = 0; i < root.GetChildCount(); ++i)
            root.GetChildAt(i)->CollectChildren(projects, CQFilter::kKindProject, false);
        for (const CQFilter* project : projects) choices.AppendZ(project->GetName());
    }
    // An empty entry closes the list; without an owner or projects it is the only one.
    choices.AppendZ(kEmptyText);
}

const WCHAR* CQSolutionSetting::ValidateActiveProject() {
    const CQFilter* project = nullptr;
    if (m_owner) {
        const CQFilter& root = m_owner->Root();
        project = root.FindChildByName(activeProjectName.GetText(), CQFilter::kKindProject, nullptr);
        if (!project) project = root.FindFirstChildProject();
    }
    // Reached without an owner too, so a detached table loses its active project name here.
    if (!project) {
        activeProjectName.Free();
        return nullptr;
    }
    activeProjectName.Assign(project->GetName());
    return activeProjectName.GetText();
}
