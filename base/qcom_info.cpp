// Reading and checking module definition files: the format version, then every entry in file order
// (each bad entry reported and the walk continued), then the entries a module cannot do without.
#include "base/qcom_info.h"

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "port/wide_crt.h"

namespace {

constexpr int kHighestFormatVersion = 1;

constexpr HASHED_TEXT kKeyFormatVersion = MakeHashedText(u"doc_format_version");
constexpr HASHED_TEXT kKeyProjectIdentifier = MakeHashedText(u"project_identifier");
constexpr HASHED_TEXT kKeyName = MakeHashedText(u"name");

class QGrpReader {
public:
    QGrpReader(CQComInfo& record, CWString* error) : m_record(record), m_error(error) {}

    bool Read(const WCHAR* path) {
        m_record.Reset();
        m_record.SetPathWithHash(path);
        if (m_error) m_error->Free();
        if (IsEmptyText(path)) return Fail(u"文件名称不能为空");
        CNotSortedTextPropertyTable table;
        if (!table.LoadFile(path)) return Fail(u"模块文件\"%s\"不存在或载入失败", path);
        const CTableStore& store = *table.GetStore();
        const std::int64_t versionIndex = store.FindFirst(kKeyFormatVersion.text);
        const int version = versionIndex >= 0 ? _wtoi(store.GetValueAt(versionIndex)) : 0;
        if (version <= 0)
            return Fail(u"所指定Quarr模块文件\"%s\"的格式版本号 %d 无效或未提供", path, version);
        if (version > kHighestFormatVersion)
            return Fail(u"所指定Quarr模块文件\"%s\"的格式版本号为%d,而当前系统所能支持的最大格式版本号为%d.",
                        path, version, kHighestFormatVersion);
        for (std::int64_t i = 0, n = store.GetCount(); i < n; ++i)
            ReadEntry(store.GetKeyAt(i), store.GetValueAt(i));
        if (m_record.projectTypeId.IsEmpty()) return Fail(u"未提供Quarr模块所支持的项目类型标识符");
        if (m_record.name.IsEmpty()) return Fail(u"未提供Quarr模块的名称");
        if (!m_ok) m_record.Reset();
        return m_ok;
    }

private:
    void ReadEntry(const WCHAR* key, const WCHAR* value) {
        const std::int64_t length = static_cast<std::int64_t>(wcslen(key));
        const std::uint32_t hash = HashWideRange(key, length);
        if (MatchHashedText(kKeyProjectIdentifier, key, length, hash)) {
            if (IsDottedAsciiIdentifier(value))
                m_record.projectTypeId.Assign(value);
            else
                Report(u"无效的标识符\"%s\"", value);
        } else if (MatchHashedText(kKeyName, key, length, hash)) {
            if (IsValidName(value))
                m_record.name.Assign(value);
            else
                Report(u"无效的名称\"%s\"(必须以英文字母/汉字开头,后跟英文字母/汉字/数字/'_'字符.", value);
        }
    }

    template <typename... A>
    void Report(const WCHAR* format, const A&... args) {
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
    CWString* m_error;
    bool m_ok = true;
};

}  // namespace

void CQComInfo::Reset() {
    filePath.Free();
    pathHash = 0;
    projectTypeId.Free();
    name.Free();
}

void CQComInfo::SetPathWithHash(const WCHAR* path) {
    filePath.Assign(path);
    pathHash = HashWideTextNoCase(path);
}

bool LoadQGrpFile(CQComInfo& record, const WCHAR* path, const WCHAR* /*classLibFolder*/, CWString* error) {
    return QGrpReader(record, error).Read(path);
}
