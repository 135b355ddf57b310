// The filter node form of project and solution files: one block of keys per folder, document entry
// and child under a dotted prefix, written from the tree and read back into fresh nodes.
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_filter.h"
#include "ide/solution/q_project.h"
#include "ide/solution/stored_doc_path.h"
#include "ide/solution/unloaded_project.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// Keys are built as prefix + "." + name; an empty prefix gives the name alone.
void MakeKeyPrefix(const WCHAR* prefix, CWString& out) {
    // After this the prefix either is empty or ends in a dot, so names can be appended to it
    // directly: "root_filter" becomes "root_filter.". Keys made for a top node with an empty
    // prefix therefore have no leading dot.
    out.Assign(prefix);
    if (!out.IsEmpty()) out.AddChar(u'.');
}

// The returned text belongs to out, so the next key built in the same string replaces it. Callers
// below reuse one key string and finish with each key before they build the next.
const WCHAR* Key(CWString& out, const WCHAR* keyPrefix, const WCHAR* name) {
    out.Assign(keyPrefix);
    out.Append(name);
    return out.GetText();
}

// keyPrefix + name + n, as in "root_filter.files.file3".
const WCHAR* NumberedKey(CWString& out, const WCHAR* keyPrefix, const WCHAR* name, std::int64_t n) {
    Key(out, keyPrefix, name);
    out.AppendInt64(n);
    return out.GetText();
}

// The count under the key (absent 0); false, with a line naming the stored text, when it is negative
// or above the limit.
bool ReadCount(const CTextPropertyTable& table, const WCHAR* key, std::int64_t limit, int message,
               std::int64_t& count, CWString* error) {
    // On failure count keeps the value out of range, so a caller must not use it after false.
    count = table.GetInt(key, 0);
    if (count >= 0 && count <= limit) return true;
    AppendIdeMessageLine(error, message, table.GetValue(key, kEmptyText));
    return false;
}

// The error_code overload keeps a path that cannot be examined from throwing; such a path counts
// as not existing.
bool FileExists(const WCHAR* path) {
    std::error_code code;
    return std::filesystem::exists(ToOsPath(path), code);
}

}  // namespace

// Writes only what differs from the defaults LoadFromTable assumes: no "collapsed" means false, no
// "type" means a folder, no count means 0. The method itself only sets keys and removes none, so
// keys already in the table under this prefix stay unless they are overwritten.
bool CQFilter::SaveToTable(const WCHAR* prefix, CTextPropertyTable& table, const WCHAR* baseFolder,
                           CWString* error) const {
    CWString keyPrefix, key, value;
    MakeKeyPrefix(prefix, keyPrefix);
    CTableStore& store = *table.GetStore();
    if (m_collapsed) store.Set(Key(key, keyPrefix.GetText(), u"collapsed"), u"true");
    if (GetKind() != kKindFolder) store.Set(Key(key, keyPrefix.GetText(), u"type"), u"project");
    if (!m_docFiles.empty())
        table.SetInt(Key(key, keyPrefix.GetText(), u"files.num_files"), static_cast<int>(m_docFiles.size()));
    if (!m_children.empty())
        table.SetInt(Key(key, keyPrefix.GetText(), u"child_filter.num_child_filters"),
                     static_cast<int>(m_children.size()));
    store.Set(Key(key, keyPrefix.GetText(), u"name"), GetName());
    // The content of a node with a group file belongs to that file, so the method stops before the
    // entries and children. The counts set above still go out; on loading they are range-checked
    // but not used for such a node.
    if (!m_groupFile.IsEmpty()) {
        MakeStoredDocPath(m_groupFile.GetText(), GetOwningProject(), value);
        store.Set(Key(key, keyPrefix.GetText(), u"group_file_name"), value.GetText());
        return true;
    }
    // Stored numbers start at 1 while the vectors start at 0: under "root_filter" the entry at
    // index 1 is saved as "root_filter.files.file2".
    for (std::size_t i = 0; i < m_docFiles.size(); ++i)
        m_docFiles[i]->SaveToTable(NumberedKey(key, keyPrefix.GetText(), u"files.file", i + 1), table);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        NumberedKey(key, keyPrefix.GetText(), u"child_filter.filter", i + 1);
        // This is the only way to a false result; keys written before the failing child remain in
        // the table.
        if (!m_children[i]->SaveToTable(key.GetText(), table, baseFolder, error)) return false;
    }
    return true;
}

// Fills a freshly made node. Bad counts, a bad name or an unresolved group file refuse it, and by
// then some members may already be set, so the caller should drop a node that returns false.
bool CQFilter::LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                             const WCHAR* baseFolder, CWString* error) {
    CWString keyPrefix, key;
    MakeKeyPrefix(prefix, keyPrefix);
    m_collapsed = table.GetBool(Key(key, keyPrefix.GetText(), u"collapsed"));
    std::int64_t fileCount = 0, childCount = 0;
    // Both counts are checked before any entry is built, because LoadDocEntries reserves memory by
    // the file count and both loaders loop up to theirs.
    if (!ReadCount(table, Key(key, keyPrefix.GetText(), u"files.num_files"), kMaxDocFiles,
                   kMsgNodeTooManyFiles, fileCount, error) ||
        !ReadCount(table, Key(key, keyPrefix.GetText(), u"child_filter.num_child_filters"), kMaxChildren,
                   kMsgNodeTooManyChildren, childCount, error))
        return false;
    const WCHAR* name = table.GetValue(Key(key, keyPrefix.GetText(), u"name"), kEmptyText);
    if (!IsValidName(name)) {
        AppendIdeMessageLine(error, kMsgNodeBadName, name);
        return false;
    }
    SetName(name);
    const WCHAR* groupFile = table.GetValue(Key(key, keyPrefix.GetText(), u"group_file_name"), kEmptyText);
    if (!IsEmptyText(groupFile)) {
        CWString resolved;
        if (!ResolveStoredDocPath(groupFile, GetOwningProject(), resolved)) {
            AppendIdeMessageLine(error, kMsgModuleFileUnresolved, groupFile);
            return false;
        }
        // The resolved path is kept, not the stored text; SaveToTable converts it back with
        // MakeStoredDocPath.
        m_groupFile.Assign(resolved.GetText());
        // The content comes from the module file; what the module reports does not refuse the node.
        AddModule(this, resolved.GetText(), this, nullptr, error);
        return true;
    }
    return LoadDocEntries(keyPrefix.GetText(), fileCount, table, error) &&
           LoadChildren(keyPrefix.GetText(), childCount, table, solution, baseFolder, error);
}

// An entry that cannot be loaded is left out and the others still load, so the result is true in
// every case. The vector closes the gap: if file2 of three is refused, the old file3 is saved as
// file2 next time.
bool CQFilter::LoadDocEntries(const WCHAR* keyPrefix, std::int64_t count, const CTextPropertyTable& table,
                              CWString* error) {
    CWString key;
    m_docFiles.reserve(m_docFiles.size() + static_cast<std::size_t>(count));
    for (std::int64_t n = 1; n <= count; ++n) {
        auto entry = std::make_unique<CQDocFile>(nullptr, this);
        if (entry->LoadFromTable(NumberedKey(key, keyPrefix, u"files.file", n), table, error))
            m_docFiles.push_back(std::move(entry));
    }
    return true;
}

// Only an unknown type makes this false and so refuses the parent node. A folder child that fails
// to load is dropped with its messages, and its siblings still load.
bool CQFilter::LoadChildren(const WCHAR* keyPrefix, std::int64_t count, const CTextPropertyTable& table,
                            CQSolution* solution, const WCHAR* baseFolder, CWString* error) {
    CWString childPrefix, key;
    for (std::int64_t n = 1; n <= count; ++n) {
        NumberedKey(childPrefix, keyPrefix, u"child_filter.filter", n);
        // childPrefix has no closing dot, so the name brings its own: for n = 2 under
        // "root_filter." the key is "root_filter.child_filter.filter2.type".
        Key(key, childPrefix.GetText(), u".type");
        const WCHAR* type = table.GetValue(key.GetText(), u"normal");
        const bool isProject = wcscmp(type, u"project") == 0;
        if (!isProject && wcscmp(type, u"normal") != 0) {
            AppendIdeMessageLine(error, kMsgNodeBadType, type);
            return false;
        }
        if (isProject && !solution) continue;  // a project file read alone holds no projects
        if (isProject) {
            LoadProjectChild(childPrefix.GetText(), table, solution, baseFolder, error);
            continue;
        }
        auto child = std::make_unique<CQFilter>(nullptr, this);
        if (child->LoadFromTable(childPrefix.GetText(), table, solution, baseFolder, error))
            m_children.Append(std::move(child));
    }
    return true;
}

void CQFilter::LoadProjectChild(const WCHAR* prefix, const CTextPropertyTable& table, CQSolution* solution,
                                const WCHAR* baseFolder, CWString* error) {
    auto project = std::make_unique<CQProject>(solution, this);
    CWString reason;
    if (project->LoadFromTable(prefix, table, solution, baseFolder, &reason)) {
        if (error) error->Append(reason.GetText());
        m_children.Append(std::move(project));
        return;
    }
    // Nothing of the reference is lost: it stays in the tree as an unloaded project that keeps its
    // messages, and is written back as it was read.
    m_children.Append(
        std::make_unique<CQUnloadedProject>(solution, this, prefix, table, baseFolder, reason.GetText()));
}

// The prefix is the entry's own key without a closing dot, such as "root_filter.files.file3",
// which gives "root_filter.files.file3.file_name". The settings are saved under the same bare
// prefix.
void CQDocFile::SaveToTable(const WCHAR* prefix, CTextPropertyTable& table) const {
    CWString key(prefix), stored;
    key.Append(u".file_name");
    table.GetStore()->Set(key.GetText(), MakeStoredDocPath(GetPath(), GetOwningProject(), stored));
    m_settings.SaveToTable(prefix, table, true);
}

// Only a path that cannot be resolved refuses the entry. A file missing from disk just adds a
// message, and the entry keeps its path and settings.
bool CQDocFile::LoadFromTable(const WCHAR* prefix, const CTextPropertyTable& table, CWString* error) {
    CWString key(prefix), resolved;
    key.Append(u".file_name");
    const WCHAR* stored = table.GetValue(key.GetText(), kEmptyText);
    if (!ResolveStoredDocPath(stored, GetOwningProject(), resolved)) {
        AppendIdeMessageLine(error, kMsgDocPathUnresolved, stored);
        return false;
    }
    SetPath(resolved.GetText());
    m_settings.LoadFromTable(prefix, table);
    if (!FileExists(GetPath())) AppendIdeMessageLine(error, kMsgDocFileNotFound, GetPath());
    return true;
}
