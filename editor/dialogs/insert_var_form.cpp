/*
 * Holds the rules for declaring missing variables: a default position from the name's prefix, type
 * and position edits per name, and the final check. The list's names, typeTexts and positions and
 * the form's m_checked are parallel arrays, so one index addresses the same variable in all four.
 * Edits go directly to the caller's list at the selected index, while checks take effect only in
 * Confirm.
 */
#include "editor/dialogs/insert_var_form.h"

#include "base/wstring.h"
#include "editor/dialogs/form_text.h"
#include "editor/dialogs/insert_property_form.h"
#include "editor/ne_global_setting.h"
#include "model/prg_data_type.h"

namespace {

// Whether name begins with one of the comma-separated prefixes (blanks around them trimmed, empty ones
// skipped).
bool HasListedPrefix(const std::u16string& name, const WCHAR* prefixes) {
    std::u16string_view rest = prefixes ? prefixes : u"";
    while (!rest.empty()) {
        // With "m_, g_" the first pass tests "m_", the second takes the rest " g_" and trims it to
        // "g_". Without a comma substr takes all that is left and the loop ends.
        const std::size_t comma = rest.find(u',');
        const std::u16string prefix = TrimBlanks(rest.substr(0, comma));
        if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) return true;
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
    }
    return false;
}

}  // namespace

std::int64_t DefaultInsertPosition(const std::u16string& name, const CNEGlobalSetting& global) {
    // Member prefixes are tested first, so a name that matches both lists becomes a member
    // variable.
    if (HasListedPrefix(name, global.element_var_name_leader.GetText())) return CNEGlobalSetting::kPosLastMember;
    if (HasListedPrefix(name, global.local_var_name_leader.GetText())) return CNEGlobalSetting::kPosNearestLocal;
    return global.auto_insert_var_pos;
}

const std::vector<std::u16string>& CAskInsertVarForm::PositionNames() {
    static const std::vector<std::u16string> names = {u"当前语句上方", u"最近局部变量", u"顶部局部变量",
                                                      u"尾部成员变量", u"顶部成员变量", u"最近成员变量"};
    return names;
}

const std::vector<std::u16string>& CAskInsertVarForm::ModeNames() {
    static const std::vector<std::u16string> names = {u"不检查插入", u"询问是否插入", u"不询问直接插入"};
    return names;
}

const std::vector<std::u16string>& CAskInsertVarForm::TypeNames() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> list = CInsertPropertyForm::DataTypeNames();
        list.emplace_back(u"字节集类");
        return list;
    }();
    return names;
}

CAskInsertVarForm::CAskInsertVarForm(UndeclaredVarList& list, CNEGlobalSetting& global)
    : m_list(list), m_global(global), m_checked(list.names.size(), true), m_selected(list.names.empty() ? -1 : 0) {}

std::u16string CAskInsertVarForm::TypeBoxText() const {
    if (m_selected < 0) return {};
    const auto& type = m_list.typeTexts[m_selected];
    return type ? *type : std::u16string();
}

int CAskInsertVarForm::PositionSelection() const {
    return m_selected < 0 ? -1 : static_cast<int>(m_list.positions[m_selected]);
}

void CAskInsertVarForm::StoreTypeText(const std::u16string& text) {
    if (m_selected >= 0) m_list.typeTexts[m_selected] = text;
}

void CAskInsertVarForm::ChoosePosition(int index) {
    if (m_selected >= 0 && index >= 0) m_list.positions[m_selected] = index;
}

bool CAskInsertVarForm::Confirm(EditorFormError& error) {
    for (std::size_t i = 0; i < m_checked.size(); ++i) {
        if (!m_checked[i]) continue;
        const std::u16string text = m_list.typeTexts[i].value_or(u"");
        CPrgDataType type;
        // This pass removes nothing, so on failure the list still has every name and the user can
        // correct the type. Checked names before i keep their normalised texts.
        if (type.ParseText(text.c_str()) != 0) {
            CWString message;
            message.Format(u"无效的数据类型\"%s\"", text.c_str());
            error = {message.GetText(), kIdType};
            m_selected = static_cast<int>(i);
            return false;
        }
        CWString normalised;
        type.GetText(normalised, nullptr);
        // A type that normalises to an empty text is stored as none, the same as a name that never
        // had one.
        m_list.typeTexts[i] = normalised.IsEmpty() ? std::nullopt : std::optional<std::u16string>(normalised.GetText());
    }
    // Going from the back keeps the smaller indices valid while erasing: with checks {1,0,1,0}
    // index 3 goes first, then 1, and the names at 0 and 2 remain.
    for (std::size_t i = m_checked.size(); i-- > 0;) {
        if (m_checked[i]) continue;
        m_list.names.erase(m_list.names.begin() + i);
        m_list.typeTexts.erase(m_list.typeTexts.begin() + i);
        m_list.positions.erase(m_list.positions.begin() + i);
    }
    // The checks are rebuilt to match the shortened list, since Count and IsChecked work on
    // m_checked.
    m_checked.assign(m_list.names.size(), true);
    m_selected = m_list.names.empty() ? -1 : 0;
    if (modeIndex >= 0) m_global.auto_insert_var_ask_mode = modeIndex;
    return true;
}
