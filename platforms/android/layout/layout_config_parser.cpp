// ParseLayoutConfig: a class's layout attribute table read row by row into its setting: the helper
// first, then the class keys and the attribute blocks, then the whole setting checked.
#include "platforms/android/layout/layout_config_parser.h"

#include "base/file_path.h"
#include "base/name_rules.h"
#include "base/text_property_table.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "platforms/android/layout/design_value_text.h"
#include "plugin_api/control_helper.h"

// Reads a class's layout table into a setting, or leaves the setting reset with the first reason
// in the error text. ParseLayoutConfig hands the work to a reader, which checks the class and sets
// defaults, splits the text into rows, binds the helper and then walks the rows in order. A plain
// row sets one property, while an attribute block takes its heading and the prefixed rows after
// it. The helper is bound before the walk because attribute keys are interpreted with it, wherever
// its own row stands. The first step that fails ends the reading.
bool IsHelperIdentifier(const std::u16string& text) {
    const std::size_t last = text.rfind(u'.');
    // Text that ends in a point has no digits after it and is refused here, since the loop below
    // would accept an empty tail.
    if (last == std::u16string::npos || last + 1 == text.size()) return false;
    for (std::size_t i = last + 1; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return IsDottedAsciiName(text.substr(0, last));
}

namespace {

constexpr char16_t kSelfAttr[] = u"self.attr";
constexpr char16_t kChildAttr[] = u"child.attr";

// Holds copies, as the table the rows come from is local to LoadRows and gone when it returns.
struct Row {
    std::u16string key, value;
};

// Serves a single Read. It keeps references to the setting and the input, so both must outlive it.
class CLayoutConfigReader {
public:
    CLayoutConfigReader(CWinControlSetting& setting, const LayoutConfigInput& input, CPrgElement* cls, CWString* error)
        : m_setting(setting), m_input(input), m_class(cls), m_error(error) {}

    bool Read(const std::u16string& text) {
        if (!CheckClass() || !LoadRows(text) || !BindHelper()) return false;
        // The loop has no step of its own: ReadAttribute moves i past its whole block, and a plain
        // row is stepped over at the end of the body.
        for (std::size_t i = 0; i < m_rows.size();) {
            const std::u16string& key = m_rows[i].key;
            const bool block = key == kSelfAttr || key == kChildAttr;
            const DesignKeyResult result = block ? ReadAttribute(i) : ApplyRow(m_rows[i]);
            // After a failed block i stands on the row that was refused, so the message names that
            // row and not the heading.
            if (result != kKeyDone) return Fail(result, m_rows[i]);
            if (!block) ++i;
        }
        return m_setting.Validate(m_error);
    }

private:
    const WCHAR* ClassName() const { return m_class ? m_class->GetName() : u""; }

    bool CheckClass() {
        if (!m_class || !IsValidComponentClassName(m_class->GetName())) {
            SetFirstError(m_error, u"组件类名称\"%s\"无效", ClassName());
            return false;
        }
        const CPrgDocData* document = m_class->GetDocument();
        const CPrgElement* package = document ? document->GetPackageElement() : nullptr;
        if (!package) {
            SetFirstError(m_error, u"安卓编译器内部错误%d", 6);
            return false;
        }
        if (!IsLayoutPackageName(package->GetName())) {
            SetFirstError(m_error, u"无效的包名称\"%s\",必须为有效的全名称且中间至少包括一个句点分隔符.",
                          package->GetName());
            return false;
        }
        // These defaults are set before any row is read, so a "category" row can replace the
        // category. A container outside the basic modules starts as "扩展容器组件".
        m_setting.classElement = m_class;
        m_setting.category = m_input.basic ? (m_input.container ? u"基本容器组件" : u"基本组件")
                                           : (m_input.container ? u"扩展容器组件" : u"扩展组件");
        // The container flag comes from the class's ancestry alone; ApplyRow has no key for it.
        if (m_input.container) m_setting.flags |= kSettingContainer;
        return true;
    }

    bool LoadRows(const std::u16string& text) {
        CNotSortedTextPropertyTable table;
        // An empty table is not a format error: it yields no rows, and Validate decides whether
        // the bare setting will do.
        if (!text.empty() && !table.LoadFromText(text.c_str())) {
            SetFirstError(m_error, u"为组件类\"%s\"提供的布局属性表文本格式无效", ClassName());
            return false;
        }
        const CTableStore* store = table.GetStore();
        m_rows.reserve(static_cast<std::size_t>(store->GetCount()));
        for (std::int64_t i = 0; i < store->GetCount(); ++i) m_rows.push_back({store->GetKeyAt(i), store->GetValueAt(i)});
        return true;
    }

    bool BindHelper() {
        // Every non-empty helper row must find a match; with several rows the last one decides
        // which helper stays bound.
        for (const Row& row : m_rows) {
            if (row.key != u"helper" || row.value.empty()) continue;
            if (!IsHelperIdentifier(row.value)) {
                SetFirstError(m_error, u"窗口组件类\"%s\"所指定需求的辅助功能插件的标识符\"%s\"文本格式无效", ClassName(),
                              row.value.c_str());
                return false;
            }
            m_setting.helper = nullptr;
            // The search ends at the first match, so registration order decides between several
            // suitable helpers.
            for (std::size_t i = 0; i < m_input.helperCount && !m_setting.helper; ++i) {
                const CWinControlHelperId* id = m_input.helpers[i]->GetHelperId();
                if (id && IsNewerOrSameVersionName(id->identifier, row.value.c_str())) m_setting.helper = m_input.helpers[i];
            }
            if (!m_setting.helper) {
                SetFirstError(m_error,
                              u"窗口组件类\"%s\"指定了需要标识符为\"%s\"的辅助功能插件支持,但是未在系统中找到已经登记的匹配该标识符的辅助插件.",
                              ClassName(), row.value.c_str());
                return false;
            }
        }
        return true;
    }

    // One row outside the attribute blocks.
    DesignKeyResult ApplyRow(const Row& row) {
        const std::u16string& key = row.key;
        // Helper rows were dealt with by BindHelper, and rows without a key are passed over.
        if (key.empty() || key == u"helper") return kKeyDone;
        bool on = false;
        if (key == u"native_class") return SetNativeClass(row.value);
        if (key == u"hidden" || key == u"add_child_disabled" || key == u"add_child_enabled" ||
            key == u"one_child_enabled") {
            if (!ReadDesignBoolean(row.value, &on)) return kKeyInvalidValue;
            std::uint64_t& flags = m_setting.flags;
            if (key == u"hidden") flags = on ? flags | kSettingHidden : flags & ~kSettingHidden;
            if (key == u"one_child_enabled") flags = on ? flags | kSettingOneChildEnabled : flags & ~kSettingOneChildEnabled;
            // The two add_child flags exclude each other: switching one on clears the other, while
            // switching one off clears just its own bit. "add_child_enabled=1" followed by
            // "add_child_disabled=1" leaves only the disabled flag, and a further
            // "add_child_disabled=0" leaves neither.
            if (key == u"add_child_disabled")
                flags = on ? (flags | kSettingAddChildDisabled) & ~kSettingAddChildEnabled : flags & ~kSettingAddChildDisabled;
            if (key == u"add_child_enabled")
                flags = on ? (flags | kSettingAddChildEnabled) & ~kSettingAddChildDisabled : flags & ~kSettingAddChildEnabled;
            return kKeyDone;
        }
        if (key == u"default_event") {
            m_setting.defaultEvent = row.value;
        } else if (key == u"category") {
            m_setting.category = row.value;
        } else if (key == u"icon") {
            m_setting.icon = row.value;
            // Names that start with "@" are kept as written instead of being taken as files below
            // the icon folder.
            if (!m_input.iconFolder.empty() && !row.value.empty() && row.value[0] != u'@') {
                CWString path;
                MakeAbsolutePath(m_input.iconFolder.c_str(), row.value.c_str(), path);
                m_setting.icon = path.GetText();
            }
        } else if (key == u"self" || key == u"child") {
            // "self" and "child" are accepted as bare headings that set nothing; a value on them
            // is an error.
            return row.value.empty() ? kKeyDone : kKeyInvalidValue;
        } else {
            return kKeyUnknown;
        }
        return kKeyDone;
    }

    DesignKeyResult SetNativeClass(const std::u16string& value) {
        std::u16string name = value;
        if (!value.empty() && value[0] == u'@') {
            // Without a context the program class cannot be looked up, so the setting gets a
            // fixed, well-formed class name that passes the name check below.
            if (!m_input.context) {
                name = u"android.widget.Space";
            } else {
                const std::u16string programName = value.substr(1);
                // Just one match is accepted, as the context fills name only then; none and
                // several get messages of their own.
                const std::int64_t count = m_input.context->FindNativeProgramClass(m_class, programName, &name);
                if (count == 0) return Fail(u"未找到所指定的本地组件Quarr类\"%s\"", programName);
                if (count > 1) {
                    SetFirstError(m_error, u"同时找到了%d个所指定的本地组件Quarr类\"%s\"", count, programName.c_str());
                    return kKeyFailed;
                }
            }
            m_setting.flags |= kSettingProgramNativeClass;
        }
        // A name from the context passes through the same check as one written in the table.
        if (!IsDottedAsciiName(name)) {
            SetFirstError(m_error, u"为组件类\"%s\"提供的对应本地类名称\"%s\"为空或者不为有效的英文全名称", ClassName(),
                          name.c_str());
            return kKeyFailed;
        }
        m_setting.nativeClass = name;
        // The hash belongs to nativeClass, so the two must change together.
        m_setting.nativeClassHash = DesignNameHash(name);
        return kKeyDone;
    }

    // Writes the message at once and returns kKeyFailed, for which the other Fail adds no text.
    DesignKeyResult Fail(const WCHAR* format, const std::u16string& text) {
        SetFirstError(m_error, format, text.c_str());
        return kKeyFailed;
    }

    // The attribute block that starts at row i; i ends at the row after it, or at the failing row.
    DesignKeyResult ReadAttribute(std::size_t& i) {
        const Row& head = m_rows[i];
        // i has not moved yet, so a heading with a value is reported as the failing row itself.
        if (!head.value.empty()) return kKeyInvalidValue;
        const bool own = head.key == kSelfAttr;
        const std::u16string prefix = head.key + u".";
        auto attribute = std::make_unique<CWinControlDesignAttr>();
        attribute->owner = &m_setting;
        attribute->flags = own ? kAttrOwn : kAttrLayout;
        // The prefix includes the final point, so a second "self.attr" row ends this block and
        // starts another, while "self.attr.x" continues it. A prefixed row with no heading before
        // it never gets here and ends in ApplyRow as an unknown key.
        for (++i; i < m_rows.size() && m_rows[i].key.rfind(prefix, 0) == 0; ++i) {
            const DesignKeyResult result =
                attribute->SetKey(m_rows[i].key.substr(prefix.size()), m_rows[i].value, m_setting.helper);
            if (result != kKeyDone) return result;
        }
        // The attribute joins the setting only after all its rows were accepted; on an early
        // return the unique_ptr discards it.
        m_setting.attributes.push_back(std::move(attribute));
        return kKeyDone;
    }

    bool Fail(DesignKeyResult result, const Row& row) {
        // kKeyFailed matches none of the branches, because its message has already been written.
        if (result == kKeyUnknownConventionalName)
            SetFirstError(m_error, u"未找到组件类\"%s\"布局属性表中指定的约定名称\"%s\"", ClassName(), row.value.c_str());
        else if (result == kKeyUnknown)
            SetFirstError(m_error, u"组件类\"%s\"布局属性表中的名称\"%s\"无法识别", ClassName(), row.key.c_str());
        else if (result == kKeyInvalidValue)
            SetFirstError(m_error, u"为组件类\"%s\"布局属性表中的属性\"%s\"提供的属性值\"%s\"无效", ClassName(),
                          row.key.c_str(), row.value.c_str());
        return false;
    }

    // Filled step by step, so it is incomplete after a failure until ParseLayoutConfig resets it.
    CWinControlSetting& m_setting;
    const LayoutConfigInput& m_input;
    CPrgElement* m_class;
    CWString* m_error;
    std::vector<Row> m_rows;
};

}  // namespace

bool ParseLayoutConfig(CWinControlSetting& setting, const LayoutConfigInput& input, const std::u16string& text,
                       CPrgElement* classElement, CWString* error) {
    // Resetting first keeps values of an earlier parse from mixing with this one, as rows change
    // only the properties they name. error may be null.
    setting.Reset();
    if (error) error->Free();
    CLayoutConfigReader reader(setting, input, classElement, error);
    if (reader.Read(text)) return true;
    setting.Reset();
    return false;
}
