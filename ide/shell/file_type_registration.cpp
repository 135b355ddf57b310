// The file types the IDE registers at every start: its own four and one per document type of every
// plug-in document manager, each opened by the IDE and shown with its module's image of the icon id.
// They are gathered on the calling thread and written by the desktop registration's worker.
#include "base/system_shell.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

struct COwnFileType {
    const WCHAR* extension;
    const WCHAR* typeName;
    int iconId;
    int descriptionId;
};

constexpr COwnFileType kOwnFileTypes[] = {
    {u".qsln", u"qslnfile", 128, kMsgFileTypeSolution},
    {u".qprj", u"qprjfile", 321, kMsgFileTypeProject},
    {u".qcip", u"qcipfile", 388, kMsgFileTypePackage},
    {u".qcipp", u"qcipparamfile", 410, kMsgFileTypePackageParams},
};

// A module's image of an icon id: "icons\<id>.svg" or "icons\<id>.png" in the module's data folder;
// empty when it has neither.
CWString FindIconImage(const WCHAR* dataFolder, std::int64_t iconId) {
    for (const WCHAR* extension : {u"svg", u"png"}) {
        CWString path;
        path.Format(u"%sicons\\%I64d.%s", dataFolder, iconId, extension);
        FileStatus status;
        if (GetTargetStatus(ToOsPath(path.GetText()), status) && status.kind == FileKind::File) return path;
    }
    return CWString();
}

}  // namespace

void CQuarrDevHost::RegisterFileTypes() {
    std::vector<FileTypeRegistration> types;
    auto add = [&types](const WCHAR* program, const WCHAR* extension, const WCHAR* typeName,
                        const WCHAR* iconPath, int iconIndex, const WCHAR* description) {
        FileTypeRegistration type;
        if (MakeFileTypeRegistration(program, extension, typeName, iconPath, iconIndex, description, type))
            types.push_back(std::move(type));
    };
    const WCHAR* program = m_folders.programFile.GetText();
    for (const COwnFileType& type : kOwnFileTypes) {
        if (!*program) break;
        add(program, type.extension, type.typeName,
            FindIconImage(m_folders.dataFolder.GetText(), type.iconId).GetText(), -type.iconId,
            GetIdeMessageText(type.descriptionId));
    }
    for (IComQDocManager* manager : m_docManagers) {
        CComObject* component = manager->GetPluginObject();
        IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
        const CComLibInfoRecord* record = info ? info->GetLibInfo() : nullptr;
        const CComFileLoader* library = record ? m_libraries.FindLoaderOfComponent(component) : nullptr;
        CWString dataFolder;
        if (!library || !MakePluginFolder(library->GetPath(), dataFolder)) continue;
        // Rows are numbered in list order whether or not they are registered.
        const CQDocTypeRow* rows = manager->GetDocTypes();
        for (int number = 1; !IsEmptyText(rows[number - 1].typeId); ++number) {
            const CQDocTypeRow& row = rows[number - 1];
            if (static_cast<std::uint64_t>(row.iconId) <= 1) continue;
            CWString extension(u".");
            extension.Append(row.extension);
            CWString typeName;
            typeName.Format(u"quarr_%s_doc%d", record->name, number);
            add(program, extension.GetText(), typeName.GetText(),
                FindIconImage(dataFolder.GetText(), row.iconId).GetText(), -static_cast<int>(row.iconId),
                row.displayName);
        }
    }
    m_desktopRegistration.Start(std::move(types));
}
