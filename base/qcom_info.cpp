// Reading and checking module definition files: the format version, then every entry in file order
// (each bad entry reported and the walk continued), then the entries a module cannot do without.
#include "base/qcom_info.h"

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prop_value.h"
#include "base/text_property_table.h"
#include "base/text_search.h"
#include "port/wide_crt.h"

namespace {

// Turns a module definition file, a table of keys and values, into a record, and describes that
// record as text. A reader object clears the record, loads the table, checks the format version,
// takes the entries in file order and finally demands the required ones. A bad entry adds a line
// to the error text and the walk goes on, but the record is emptied at the end, so a caller gets a
// complete record or an empty one. Other functions find records by path, locate basic modules and
// validate filter paths.
constexpr int kHighestFormatVersion = 1;
constexpr WCHAR kModuleExtension[] = u".qgrp";

constexpr HASHED_TEXT kKeyFormatVersion = MakeHashedText(u"doc_format_version");
constexpr HASHED_TEXT kKeyProjectIdentifier = MakeHashedText(u"project_identifier");
constexpr HASHED_TEXT kKeyBase = MakeHashedText(u"base");
constexpr HASHED_TEXT kKeyDiscard = MakeHashedText(u"discard");
constexpr HASHED_TEXT kKeyName = MakeHashedText(u"name");
constexpr HASHED_TEXT kKeyVersion = MakeHashedText(u"version");
constexpr HASHED_TEXT kKeyExplain = MakeHashedText(u"explain");
constexpr HASHED_TEXT kKeyAuthor = MakeHashedText(u"author");
constexpr HASHED_TEXT kKeyUniqueMark = MakeHashedText(u"unique_mark");
constexpr HASHED_TEXT kKeyDependence = MakeHashedText(u"dependence");
constexpr HASHED_TEXT kKeyFileFilter = MakeHashedText(u"file.filter");
constexpr HASHED_TEXT kKeyFileName = MakeHashedText(u"file.name");

// Text without a leading number, zero and negative numbers become 1: "abc" and "-3" give 1, "2.5"
// gives 2.
std::int64_t VersionOf(const WCHAR* text) {
    const int version = _wtoi(text);
    return version < 1 ? 1 : version;
}

// The result of the word check is ignored, so an unknown word counts as false, while an empty
// value counts as true: a "discard" entry with no value sets the flag.
bool IsTrueWord(const WCHAR* value) {
    bool truth = false;
    ParseBoolWord(value, truth);
    return truth;
}

void SetFlag(std::uint64_t& flags, std::uint64_t flag, bool on) {
    if (on)
        flags |= flag;
    else
        flags &= ~flag;
}

// Serves one read: m_ok and the pending filter get their starting state only at construction. The
// record, the folder text and the error text are borrowed and must outlive the reader.
class QGrpReader {
public:
    QGrpReader(CQComInfo& record, const WCHAR* classLibFolder, CWString* error)
        : m_record(record), m_classLibFolder(classLibFolder ? classLibFolder : kEmptyText), m_error(error) {}

    bool Read(const WCHAR* path) {
        // Reset comes before path is used, so path must not point at the record's own filePath.
        // The path is stored before the walk because the base and dependence entries are compared
        // against it.
        m_record.Reset();
        m_record.SetPathWithHash(path);
        if (m_error) m_error->Free();
        if (IsEmptyText(path)) return Fail(u"文件名称不能为空");
        CNotSortedTextPropertyTable table;
        std::int64_t limitLine = 0;
        if (!table.LoadFile(path, &limitLine))
            return limitLine > 0 ? Fail(u"模块文件\"%s\"第%I64d行的引用(#)复制的文字超出限制, 该文件未被读入", path,
                                        limitLine)
                                 : Fail(u"模块文件\"%s\"不存在或载入失败", path);
        const CTableStore& store = *table.GetStore();
        const std::int64_t versionIndex = store.FindFirst(kKeyFormatVersion.text);
        // A missing or non-numeric version reads as 0 and is refused, so with a highest version of
        // 1 only 1 passes.
        const int version = versionIndex >= 0 ? _wtoi(store.GetValueAt(versionIndex)) : 0;
        if (version <= 0)
            return Fail(u"所指定Quarr模块文件\"%s\"的格式版本号 %d 无效或未提供", path, version);
        if (version > kHighestFormatVersion)
            return Fail(u"所指定Quarr模块文件\"%s\"的格式版本号为%d,而当前系统所能支持的最大格式版本号为%d.",
                        path, version, kHighestFormatVersion);
        // Relative dependences and file names are resolved against this folder, so it has to be
        // known before the walk.
        ExtractFolderPath(path, m_moduleFolder);
        // File order matters: a filter entry applies to the file name entry after it, and where a
        // plain key such as "author" is repeated the last value wins.
        for (std::int64_t i = 0, n = store.GetCount(); i < n; ++i)
            ReadEntry(store.GetKeyAt(i), store.GetValueAt(i));
        // A missing essential ends the read here, after the reports gathered by the walk; an
        // invalid name can therefore yield two lines, one for the bad name and one for the missing
        // name.
        if (m_record.projectTypeId.IsEmpty()) return Fail(u"未提供Quarr模块所支持的项目类型标识符");
        if (m_record.name.IsEmpty()) return Fail(u"未提供Quarr模块的名称");
        if (m_record.files.GetCount() == 0) return Fail(u"在Quarr模块文件\"%s\"中未指定任何文档文件", path);
        if (!m_ok) m_record.Reset();
        return m_ok;
    }

private:
    // Keys not listed are ignored without a report; that includes the format version, which Read
    // has already checked.
    void ReadEntry(const WCHAR* key, const WCHAR* value) {
        const std::int64_t length = WideLength(key);
        const std::uint32_t hash = HashWideRange(key, length);
        auto is = [&](const HASHED_TEXT& known) { return MatchHashedText(known, key, length, hash); };
        if (is(kKeyProjectIdentifier))
            ReadProjectIdentifier(value);
        else if (is(kKeyBase))
            ReadBase(value);
        else if (is(kKeyDiscard))
            SetFlag(m_record.flags, CQComInfo::kFlagAbandoned, IsTrueWord(value));
        else if (is(kKeyName))
            ReadName(value);
        else if (is(kKeyVersion))
            m_record.version = VersionOf(value);
        else if (is(kKeyExplain))
            m_record.comment.Assign(value);
        else if (is(kKeyAuthor))
            m_record.author.Assign(value);
        else if (is(kKeyUniqueMark))
            m_record.uniqueMark.Assign(value);
        else if (is(kKeyDependence))
            ReadDependences(value);
        else if (is(kKeyFileFilter))
            ReadFilter(value);
        else if (is(kKeyFileName))
            ReadFileName(value);
    }

    void ReadProjectIdentifier(const WCHAR* value) {
        if (IsDottedAsciiIdentifier(value))
            m_record.projectTypeId.Assign(value);
        else
            Report(u"无效的标识符\"%s\"", value);
    }

    // A basic module lies below the "sys\" folder of its class library; elsewhere "base" cannot make
    // it basic (the folder test ignores case, as every path test does).
    void ReadBase(const WCHAR* value) {
        if (!IsTrueWord(value)) {
            SetFlag(m_record.flags, CQComInfo::kFlagBasic, false);
            return;
        }
        if (!IsEmptyText(m_classLibFolder)) {
            // The folder must end in "\", as GetClassLibFolder makes it: "C:\p\classlib\" gives
            // "C:\p\classlib\sys\". A module outside that folder leaves the flag unchanged.
            CWString sysFolder(m_classLibFolder);
            sysFolder.Append(u"sys\\");
            if (!StartsWithNoCase(m_record.filePath.GetText(), sysFolder.GetText())) return;
        }
        m_record.flags |= CQComInfo::kFlagBasic;
    }

    void ReadName(const WCHAR* value) {
        if (IsValidName(value))
            m_record.name.Assign(value);
        else
            Report(u"无效的名称\"%s\"(必须以英文字母/汉字开头,后跟英文字母/汉字/数字/'_'字符.", value);
    }

    void ReadDependences(const WCHAR* value) {
        CMTextArray items;
        SplitText(value, items, u",", true, true);
        CWString resolved;
        for (std::int64_t i = 0; i < items.GetCount(); ++i) {
            const WCHAR* item = items.GetAt(i);
            if (!EndsWithNoCase(item, kModuleExtension)) {
                Report(u"Quarr模块文件\"%s\"的依赖文件\"%s\"不为模块", m_record.filePath.GetText(), item);
                continue;
            }
            ResolveDependence(item, resolved);
            // A module that names itself is left out of its own dependences.
            if (_wcsicmp(resolved.GetText(), m_record.filePath.GetText()) != 0)
                m_record.dependences.Add(resolved.GetText());
        }
    }

    // "*" names the class-library folder (one "\" after it is skipped); other paths are relative to the
    // module's own folder.
    void ResolveDependence(const WCHAR* item, CWString& out) const {
        if (item[0] != u'*') {
            MakeAbsolutePath(m_moduleFolder.GetText(), item, out);
        } else if (IsEmptyText(m_classLibFolder)) {
            out.Assign(item);
        } else {
            out.Assign(m_classLibFolder);
            // With the folder "C:\lib\", both "*\a.qgrp" and "*a.qgrp" become "C:\lib\a.qgrp".
            out.Append(item + (item[1] == u'\\' ? 2 : 1));
        }
    }

    // Holds the filter until the next file name entry. A later filter replaces it, an empty one
    // clears it, and an invalid one leaves it as it was.
    void ReadFilter(const WCHAR* value) {
        if (IsEmptyText(value) || IsValidFilterPath(value))
            m_pendingFilter.Assign(value);
        else
            Report(u"无效的过滤器路径名\"%s\",必须为以'/'字符分隔的有效名称.", value);
    }

    void ReadFileName(const WCHAR* value) {
        // The filter serves one file only. It is taken before the empty-name test, so an empty
        // file name uses it up too.
        CWString filter(std::move(m_pendingFilter));
        m_pendingFilter.Free();
        if (IsEmptyText(value)) return;
        CWString resolved;
        MakeAbsolutePath(m_moduleFolder.GetText(), value, resolved);
        m_record.AddFile(resolved.GetText(), filter.GetText());
    }

    template <typename... A>
    void Report(const WCHAR* format, const A&... args) {
        // Set even when the caller asked for no error text, since Read's result depends on it.
        m_ok = false;
        if (!m_error) return;
        m_error->AppendFormat(format, args...);
        m_error->Append(u"\r\n");
    }

    template <typename... A>
    bool Fail(const WCHAR* format, const A&... args) {
        Report(format, args...);
        m_record.Reset();
        return false;
    }

    CQComInfo& m_record;
    const WCHAR* m_classLibFolder;
    CWString* m_error;
    CWString m_moduleFolder;
    CWString m_pendingFilter;
    bool m_ok = true;
};

}  // namespace

void CQComInfo::Reset() {
    filePath.Free();
    pathHash = 0;
    flags = 0;
    projectTypeId.Free();
    name.Free();
    version = 1;
    comment.Free();
    author.Free();
    uniqueMark.Free();
    dependences.Texts().RemoveAll();
    files.Texts().RemoveAll();
    filterPaths.RemoveAll();
}

// Path and hash must change together: FindByPath compares the hash first and would miss a record
// whose hash is stale.
void CQComInfo::SetPathWithHash(const WCHAR* path) {
    filePath.Assign(path);
    pathHash = HashWideTextNoCase(path);
}

void CQComInfo::AddFile(const WCHAR* path, const WCHAR* filterPath) {
    std::int64_t index = -1;
    // The filter goes in at the index where the path was inserted, so that filterPaths item i
    // belongs to files item i. When InsertUnique refuses the path no filter is added, which keeps
    // the counts equal.
    if (files.InsertUnique(path, &index) >= 0) filterPaths.InsertCopyAt(index, filterPath);
}

const WCHAR* CQComInfo::GetDescription(CWString& out) const {
    // The mark and author parts follow the flag words inside the first line.
    CWString parts;
    if (!uniqueMark.IsEmpty()) parts.AppendFormat(u";  唯一性标记: %s", uniqueMark.GetText());
    if (!author.IsEmpty()) parts.AppendFormat(u";  作者: %s", author.GetText());
    out.Format(u"模块名: %s;  版本号: %I64d%s%s%s\r\n所支持项目类型: %s\r\n注释: %s\r\n文件路径: %s\r\n",
               name.GetText(), version, IsBasic() ? u";  基本模块" : u"",
               IsAbandoned() ? u";  已被废弃" : u"", parts.GetText(), projectTypeId.GetText(),
               comment.GetText(), filePath.GetText());
    if (dependences.GetCount() > 0) {
        out.AppendFormat(u"\r\n所依赖外部模块文件数目: %I64d\r\n", dependences.GetCount());
        for (std::int64_t i = 0; i < dependences.GetCount(); ++i)
            out.AppendFormat(u"  %I64d. %s\r\n", i + 1, dependences.GetAt(i));
        out.Append(u"\r\n");
    }
    out.AppendFormat(u"\r\n所包含文档文件数目: %I64d\r\n", files.GetCount());
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        const WCHAR* filter = filterPaths.GetAt(i);
        if (IsEmptyText(filter))
            out.AppendFormat(u"  %I64d. %s\r\n", i + 1, files.GetAt(i));
        else
            out.AppendFormat(u"  %I64d. [%s] %s\r\n", i + 1, filter, files.GetAt(i));
    }
    return out.GetText();
}

// The hash ignores case like the comparison after it, so a differing hash rules a record out
// without comparing texts. Null items are skipped; no match gives null.
CQComInfo* CQComInfoArray::FindByPath(const WCHAR* path) const {
    const std::uint32_t hash = HashWideTextNoCase(path);
    for (std::int64_t i = 0; i < GetCount(); ++i) {
        CQComInfo* record = GetAt(i);
        if (record && record->pathHash == hash && _wcsicmp(record->filePath.GetText(), path) == 0)
            return record;
    }
    return nullptr;
}

// error may be null; otherwise it is emptied first and then holds one line per report. On failure
// the record is left empty.
bool LoadQGrpFile(CQComInfo& record, const WCHAR* path, const WCHAR* classLibFolder, CWString* error) {
    return QGrpReader(record, classLibFolder, error).Read(path);
}

const WCHAR* GetClassLibFolder(const WCHAR* pluginFolder, CWString& out) {
    out.Assign(pluginFolder);
    out.Append(u"classlib\\");
    return out.GetText();
}

std::int64_t FindBasicModuleFiles(const WCHAR* classLibFolder, CMTextArray& out) {
    out.RemoveAll();
    if (IsEmptyText(classLibFolder)) return 0;
    CWString sysFolder(classLibFolder);
    if (!sysFolder.EndsWithChar(u'\\')) sysFolder.AppendBackslash();
    sysFolder.Append(u"sys\\");
    CMTextArray found;
    ListFolderFilesByExt(sysFolder.GetText(), true, kModuleExtension, found);
    for (std::int64_t i = 0; i < found.GetCount(); ++i) {
        CNotSortedTextPropertyTable table;
        // A file that cannot be loaded is passed over. Only the table is read, so a file listed
        // here may still fail LoadQGrpFile.
        if (!table.LoadFile(found.GetAt(i))) continue;
        const std::int64_t base = table.GetStore()->FindFirst(kKeyBase.text);
        if (base >= 0 && IsTrueWord(table.GetStore()->GetValueAt(base))) out.Add(found.GetAt(i));
    }
    return out.GetCount();
}

bool IsValidFilterPath(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    // One leading "/" is optional: "/a/b" is checked as the names "a" and "b", and one invalid
    // name refuses the path.
    if (*text == u'/') ++text;
    CMTextArray parts;
    SplitText(text, parts, u"/", true, true);
    if (parts.GetCount() == 0) return false;
    for (std::int64_t i = 0; i < parts.GetCount(); ++i)
        if (!IsValidName(parts.GetAt(i))) return false;
    return true;
}

// out has two uses: on success it holds the description, on failure the error lines gathered by
// the read.
bool GetModuleFileDescription(const WCHAR* path, const WCHAR* classLibFolder, CWString& out) {
    out.Free();
    CQComInfo record;
    if (!LoadQGrpFile(record, path, classLibFolder, &out)) return false;
    record.GetDescription(out);
    return true;
}
