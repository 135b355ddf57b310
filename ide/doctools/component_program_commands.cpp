// The component-program commands and what follows the chooser.
#include "ide/doctools/component_program_commands.h"

#include "base/file_name_parts.h"
#include "ide/build/project_builder.h"
#include "ide/doctools/component_programs.h"
#include "ide/doctools/component_programs_form.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"

namespace {

// The detail box with an error text, captioned "错误: ".
void ShowErrorTextBox(CDocToolsContext& context, const CWString& text) {
    // GenerateComponentProgramFile can fail with an empty error text (a count below 1); no box
    // appears then.
    if (!text.IsEmpty())
        context.messages.ShowMessageBox(text.GetText(), GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

}  // namespace

// False covers both a cancelled file choice and a failed generation; the error box tells them
// apart for the user.
bool MakeComponentProgram(CDocToolsContext& context, IComponentProgramsUi& ui, CComQDocument& document) {
    CWString defaultPath, target, error;
    ReplaceFileExt(defaultPath, document.path.GetText(), u"tcq");
    if (!ui.AskTargetFile(defaultPath.GetText(), target)) return false;
    // The generator takes an array of document pointers, so the address of this local pointer
    // serves as an array of one.
    CComQDocument* one = &document;
    if (!GenerateComponentProgramFile(context, &one, 1, target.GetText(), error)) {
        ShowErrorTextBox(context, error);
        return false;
    }
    OutputToolLine(context, kOutputInfo, target.GetText(), kMsgCompDone, document.path.GetText(),
                   GetFileNamePart(target.GetText()));
    return true;
}

void MakeComponentPrograms(CDocToolsContext& context, IComponentProgramsUi& ui, CQFilter& project,
                           bool chooser) {
    const std::vector<CComQDocument*> documents = CollectComponentSources(context, project);
    if (chooser) {
        ChooseAndMakeComponentPrograms(context, ui, documents, &project);
        return;
    }
    // The empty folder text below puts each program beside its own document.
    BeginToolOutput(context);
    MakeComponentProgramsToFolder(context, documents, u"");
}

void ChooseAndMakeComponentPrograms(CDocToolsContext& context, IComponentProgramsUi& ui,
                                    const std::vector<CComQDocument*>& documents, CQFilter* project) {
    // With a project given, even a single document goes through the chooser, because the syntax
    // check is offered there.
    if (documents.size() == 1 && !project) {
        MakeComponentProgram(context, ui, *documents[0]);
        return;
    }
    CComponentProgramsForm form(context.messages, documents, project);
    if (!ui.RunChooser(form) || form.GetChosen().empty()) return;
    // This path does not use the form's folder, merge path or chosen documents, though an empty
    // choice has already returned above.
    if (project && form.IsSyntaxCheckOn()) {
        CProjectBuilder* builder = ui.GetBuilder();
        // The downcast is valid only for a project node, so the kind is tested first; another node
        // gives null and starts no build.
        auto* buildable =
            project->GetKind() == CQFilter::kKindProject ? static_cast<CQProject*>(project) : nullptr;
        if (builder && buildable)
            builder->BuildProjectThen(*buildable, [&context, &ui](CQProject& built) {
                MakeComponentPrograms(context, ui, built, false);
            });
        return;
    }
    // An empty merge path means one file per document; otherwise all chosen documents go into the
    // single file at that path.
    if (form.GetMergePath().IsEmpty()) {
        BeginToolOutput(context);
        MakeComponentProgramsToFolder(context, form.GetChosen(), form.GetFolder().GetText());
        return;
    }
    CWString error;
    const std::vector<CComQDocument*>& chosen = form.GetChosen();
    if (GenerateComponentProgramFile(context, chosen.data(), std::int64_t(chosen.size()),
                                     form.GetMergePath().GetText(), error))
        OutputToolLine(context, kOutputInfo, form.GetMergePath().GetText(), kMsgCompMerged,
                       GetFileNamePart(form.GetMergePath().GetText()));
    else
        ShowErrorTextBox(context, error);
}
