// The module definition maker's form: its list handling, opening a module file into it and writing it
// as a module definition file.
#include "ide/modules/module_definition_form.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/name_rules.h"
#include "base/number_text.h"
#include "base/string_sort_array.h"
#include "base/text_property_table.h"
#include "ide/modules/installed_modules.h"
#include "ide/shell/ide_messages.h"

namespace {

// The author last saved: offered after every clear, for the whole run of the program.
CWString& LastSavedAuthor() {
    // Empty until the first successful save of this run; SaveModuleFile sets it and ResetForm
    // reads it.
    static CWString author;
    return author;
}

CWString Trimmed(const CWString& text) {
    // Trims a copy, so that saving does not alter what the user sees in the fields.
    CWString copy(text.GetText());
    copy.Trim();
    return copy;
}

bool SameNoCase(const std::u16string& a, const WCHAR* b) { return CompareTextNoCase(a.c_str(), b) == 0; }

}  // namespace

std::vector<QGRP_DEPENDENCY> ListDependableModules(const WCHAR* classLibFolder, const WCHAR* projectTypeId) {
    std::vector<QGRP_DEPENDENCY> modules;
    if (IsEmptyText(classLibFolder)) return modules;
    const CQComInfoArray& installed = CInstalledModules::ForFolder(classLibFolder, projectTypeId);
    for (std::int64_t i = 0; i < installed.GetCount(); ++i) {
        const CQComInfo& record = *installed.GetAt(i);
        // Basic and abandoned modules are not offered as dependences.
        if (record.IsBasic() || record.IsAbandoned()) continue;
        modules.push_back({record.name.GetText(), record.filePath.GetText(), false});
    }
    return modules;
}

CQGrpForm::CQGrpForm(const std::vector<PACKAGE_PROJECT_TYPE>& types, IPackagePrompter& prompter)
    : m_types(types), m_prompter(prompter), m_projectType(types.empty() ? -1 : 0) {
    ResetForm();
}

// Shows the error and hands the field back, so that a caller can report and record the fault in
// one statement.
QGrpFormField CQGrpForm::Refuse(QGrpFormField field, const WCHAR* text) {
    m_prompter.ShowError(text);
    return field;
}

void CQGrpForm::FillDependencyList() {
    // Cleared first, so that the early returns leave an empty list rather than the modules of the
    // previous type.
    m_dependencies.clear();
    if (m_projectType < 0) return;
    const PACKAGE_PROJECT_TYPE& type = m_types[static_cast<std::size_t>(m_projectType)];
    if (type.plugin_folder.IsEmpty()) return;
    CWString classLib;
    m_dependencies = ListDependableModules(GetClassLibFolder(type.plugin_folder.GetText(), classLib),
                                           type.identifier.GetText());
}

void CQGrpForm::ChangeProjectType(int index) {
    // An index out of range, such as -1 from an empty choice, becomes no project type.
    m_projectType = index >= 0 && index < static_cast<int>(m_types.size()) ? index : -1;
    FillDependencyList();
    m_modified = true;
}

// Returns to a fresh, unmodified form but keeps the project type. The dependency list is rebuilt
// for that type with every tick off, so a caller that changes the type has to set it before
// calling this.
void CQGrpForm::ResetForm() {
    m_documents.clear();
    m_selected = -1;
    name.Free();
    uniqueMark.Free();
    comment.Free();
    baseFolder.Free();
    version.Assign(u"1");
    author.Assign(LastSavedAuthor().GetText());
    m_modified = false;
    m_currentFile.clear();
    FillDependencyList();
}

std::u16string CQGrpForm::Title() const {
    std::u16string title = u"Quarr模块定义文件制作";
    if (!m_currentFile.empty()) title += u" - " + m_currentFile;
    if (m_modified) title += u" - 已修改";
    return title;
}

void CQGrpForm::SelectDocument(int index) {
    m_selected = index >= 0 && index < static_cast<int>(m_documents.size()) ? index : -1;
}

// Inserts each path at its place by a binary search that ignores case, and leaves the last one
// added selected. Equal paths are kept and go behind those present: adding B.e to a.e and c.e puts
// it at index 1.
void CQGrpForm::AddFiles(const std::vector<std::u16string>& paths) {
    for (const std::u16string& path : paths) {
        const auto place = std::upper_bound(m_documents.begin(), m_documents.end(), path,
                                            [](const std::u16string& a, const std::u16string& b) {
                                                return CompareTextNoCase(a.c_str(), b.c_str()) < 0;
                                            });
        const auto inserted = m_documents.insert(place, path);
        m_selected = static_cast<int>(inserted - m_documents.begin());
        m_modified = true;
    }
}

void CQGrpForm::InsertEmptyDocument() {
    // The empty entry takes the place of the selected one, which moves down a row; with nothing
    // selected it goes to the top.
    const int at = m_selected < 0 ? 0 : m_selected;
    m_documents.insert(m_documents.begin() + at, std::u16string());
    m_selected = at;
    m_modified = true;
}

void CQGrpForm::DeleteSelectedDocument() {
    if (m_selected < 0) return;
    m_documents.erase(m_documents.begin() + m_selected);
    // The selection keeps its index and so falls on the next entry. After the last row it steps
    // back: deleting index 2 of three leaves index 1, and deleting the only entry gives -1.
    if (m_selected >= static_cast<int>(m_documents.size()))
        m_selected = static_cast<int>(m_documents.size()) - 1;
    m_modified = true;
}

void CQGrpForm::EditSelectedDocument(const WCHAR* text) {
    if (m_selected < 0) return;
    m_documents[static_cast<std::size_t>(m_selected)] = text ? text : u"";
    m_modified = true;
}

void CQGrpForm::SetTicked(std::size_t index, bool ticked) {
    // Setting a tick to the state it already has does not mark the form modified.
    if (index >= m_dependencies.size() || m_dependencies[index].ticked == ticked) return;
    m_dependencies[index].ticked = ticked;
    m_modified = true;
}

bool CQGrpForm::CheckBaseFolder() {
    if (IsAbsolutePath(baseFolder.GetText())) return true;
    m_prompter.ShowError(GetIdeMessageText(kMsgQGrpBaseNotAbsolute));
    return false;
}

bool CQGrpForm::ConvertToRelative() {
    CWString base(baseFolder.GetText());
    // The separator is added to a local copy, leaving the base folder as the user typed it.
    if (!base.EndsWithChar(u'\\')) base.Append(u"\\");
    bool changed = false;
    for (std::u16string& item : m_documents) {
        if (!IsAbsolutePath(item.c_str())) continue;
        CWString relative;
        MakeRelativeFilePath(base.GetText(), item.c_str(), relative);
        // An entry with no relative form, or one differing only in case, stays as it was and does
        // not count as a change.
        if (relative.IsEmpty() || SameNoCase(item, relative.GetText())) continue;
        item = relative.GetText();
        changed = true;
    }
    if (changed) m_modified = true;
    return changed;
}

// Reads a module file into record. When that fails, the lines gathered by the reader go into the
// error message, so callers just return.
bool CQGrpForm::ReadModule(const WCHAR* path, const WCHAR* classLibFolder, CQComInfo& record) {
    CWString lines;
    if (LoadQGrpFile(record, path, classLibFolder, &lines)) return true;
    CWString text;
    m_prompter.ShowError(FormatIdeMessage(text, kMsgQGrpCannotRead, path, lines.GetText()));
    return false;
}

bool CQGrpForm::OpenModuleFile(const WCHAR* path) {
    CQComInfo record;
    // This first reading goes without a class-library folder because the project type that
    // determines the folder is known only from the file itself.
    if (IsEmptyText(path) || !ReadModule(path, nullptr, record)) return false;
    int type = -1;
    // Stops at the first type whose identifier accepts the one in the file, so the order of
    // m_types decides between several matches.
    for (std::size_t i = 0; i < m_types.size() && type < 0; ++i)
        if (IsNewerOrSameVersionName(m_types[i].identifier.GetText(), record.projectTypeId.GetText()))
            type = static_cast<int>(i);
    CWString text;
    if (type < 0) {
        m_prompter.ShowError(
            FormatIdeMessage(text, kMsgQGrpNoProjectType, path, record.projectTypeId.GetText()));
        return false;
    }
    const CWString& plugin = m_types[static_cast<std::size_t>(type)].plugin_folder;
    if (plugin.IsEmpty()) return false;
    CWString classLib;
    // The second reading is given the type's class library; its dependences are what the ticks
    // below are matched against. Every failure returns before the form is touched, so the old
    // contents survive.
    if (!ReadModule(path, GetClassLibFolder(plugin.GetText(), classLib), record)) return false;

    // Set before ResetForm, which builds the dependency list from it. The reset also puts in the
    // default author and version, so the file's values have to come afterwards.
    m_projectType = type;
    ResetForm();
    author.Assign(record.author.GetText());
    name.Assign(record.name.GetText());
    version.AssignInt64(record.version);
    uniqueMark.Assign(record.uniqueMark.GetText());
    comment.Assign(record.comment.GetText());
    CWString folder;
    ExtractFolderPath(path, folder);
    baseFolder.Assign(folder.GetText());
    const std::int64_t length = baseFolder.GetLength();
    const bool root = length == 1 || (length == 3 && baseFolder.GetText()[1] == u':');
    if (length > 0 && baseFolder.EndsWithChar(u'\\') && !root)
        baseFolder.AssignN(folder.GetText(), length - 1);
    for (QGRP_DEPENDENCY& dependency : m_dependencies)
        dependency.ticked = record.dependences.Find(dependency.path.c_str()) >= 0;
    for (std::int64_t i = 0; i < record.files.GetCount(); ++i) {
        CWString relative;
        // Files are shown relative to the module's own folder, the form in which SaveModuleFile
        // accepts them.
        m_documents.push_back(MakeRelativeFilePath(folder.GetText(), record.files.GetAt(i), relative));
    }
    m_selected = m_documents.empty() ? -1 : 0;
    m_currentFile = path;
    m_modified = false;
    return true;
}

// Checks the fields while filling a property table, and turns to the disk only once all of them
// have passed. A refusal shows its message and names the field in fault; a cancelled chooser
// returns false with no message. The form stays modified unless the file was written.
bool CQGrpForm::SaveModuleFile(const WCHAR* path, const std::function<bool(CWString&)>& choosePath,
                               QGrpFormField* fault) {
    QGrpFormField ignored;
    QGrpFormField& focus = fault ? *fault : ignored;
    focus = QGrpFormField::None;
    CNotSortedTextPropertyTable table;
    CTableStore* store = table.GetStore();
    store->Set(u"doc_format_version", u"1");
    if (m_projectType < 0) {
        focus = Refuse(QGrpFormField::ProjectType, GetIdeMessageText(kMsgQGrpChooseType));
        return false;
    }
    const PACKAGE_PROJECT_TYPE& type = m_types[static_cast<std::size_t>(m_projectType)];
    store->Set(u"project_identifier", type.identifier.GetText());
    if (type.plugin_folder.IsEmpty()) return false;
    CWString classLib;
    GetClassLibFolder(type.plugin_folder.GetText(), classLib);
    const CWString trimmedAuthor = Trimmed(author);
    if (!trimmedAuthor.IsEmpty()) store->Set(u"author", trimmedAuthor.GetText());
    const CWString trimmedName = Trimmed(name);
    if (!IsValidName(trimmedName.GetText())) {
        focus = Refuse(QGrpFormField::Name, GetIdeMessageText(kMsgQGrpBadName));
        return false;
    }
    store->Set(u"name", trimmedName.GetText());
    const CWString trimmedVersion = Trimmed(version);
    if (!trimmedVersion.IsEmpty()) {
        CWString number;
        // Zero, a negative number or text read as zero is stored as 1, while 12 stays 12. An empty
        // version writes no entry at all.
        number.AssignInt64(std::max<std::int64_t>(1, TextToInt64(trimmedVersion.GetText())));
        store->Set(u"version", number.GetText());
    }
    const CWString trimmedMark = Trimmed(uniqueMark);
    if (!trimmedMark.IsEmpty()) store->Set(u"unique_mark", trimmedMark.GetText());
    const CWString trimmedComment = Trimmed(comment);
    if (!trimmedComment.IsEmpty()) store->Set(u"explain", trimmedComment.GetText());
    for (const QGRP_DEPENDENCY& dependency : m_dependencies) {
        // Only modules below the type's class library are written, since the stored path is
        // relative to it. The prefix test also makes the cut in the next statement valid.
        if (!dependency.ticked || !StartsWithNoCase(dependency.path.c_str(), classLib.GetText())) continue;
        const std::u16string stored =
            u"*" + dependency.path.substr(static_cast<std::size_t>(classLib.GetLength()));
        store->Set(u"dependence", stored.c_str());
    }
    CWString text;
    bool anyFile = false;
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        CWString item(m_documents[i].c_str());
        item.Trim();
        // Blank entries, as InsertEmptyDocument makes them, are passed over and do not count as a
        // file.
        if (item.IsEmpty()) continue;
        if (IsAbsolutePath(item.GetText())) {
            // Selecting the entry lets the dialog show the user which one was refused.
            m_selected = static_cast<int>(i);
            focus = Refuse(QGrpFormField::Documents,
                           FormatIdeMessage(text, kMsgQGrpAbsoluteFile, item.GetText()));
            return false;
        }
        store->Set(u"file.name", item.GetText());
        anyFile = true;
    }
    if (!anyFile) {
        focus = Refuse(QGrpFormField::Documents, GetIdeMessageText(kMsgQGrpNoFiles));
        return false;
    }
    CWString target(path ? path : u"");
    // The user is asked for a path only now, when the contents are known to be acceptable. The
    // tests run in order, so a missing chooser is not called and a cancelled or empty choice ends
    // the save.
    if (target.IsEmpty() && (!choosePath || !choosePath(target) || target.IsEmpty())) return false;
    if (!table.SaveFile(target.GetText())) {
        m_prompter.ShowError(FormatIdeMessage(text, kMsgQGrpCannotWrite, target.GetText()));
        return false;
    }
    // A module file below a class library is an installed module from now on.
    CInstalledModules::ReloadLibraries();
    // Reached only after a successful write, so a failed one keeps both the modified mark and the
    // previous current file.
    m_modified = false;
    m_currentFile = target.GetText();
    LastSavedAuthor().Assign(author.GetText());
    m_prompter.ShowInfo(FormatIdeMessage(text, kMsgQGrpSaved, target.GetText()));
    return true;
}
