/*
 * Gathers the insertable entries, sorts them into five tabs and works out what choosing one
 * yields. The constructor scans the document set once; declarations become items in m_items, while
 * m_tabs holds indexes into it, so a selection resolves from tab to row to item. Add then reads
 * the selected item, makes a new name if the kind needs one, and either finishes, asks the host
 * for a value or calls an exported library function. Its code 1 means the result fields are to be
 * used, 2 that an inserter was called, and 0 that the dialog stays open.
 */
#include "editor/dialogs/spec_content_form.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "base/text_convert.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/form_text.h"
#include "editor/library_trust.h"
#include "editor/ne_history_setting.h"
#include "model/literal_classify.h"
#include "model/number_parse.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "system/loaded_module_list.h"

namespace {

constexpr HASHED_TEXT kInsertableClass = MakeHashedText(u"@可插入程序类");
constexpr std::int64_t kMaxPrefixLength = 64;
// Indexed by the item kind: the fixed methods 0 to 2 share tab 2, class 3 goes to tab 0, fragment
// 4 to tab 1, constant 5 to tab 3 and variable 6 to tab 4.
constexpr int kTabOfKind[] = {2, 2, 2, 0, 1, 3, 4};

using ContentInserter = void (*)(const char16_t* className, const char16_t* newName, void* window,
                                 std::int64_t userParam);

// The libraries content inserters live in; they stay loaded as long as the cache keeps them.
CLoadedModuleList& InserterModules() {
    static CLoadedModuleList modules;
    return modules;
}

// Both arguments are always passed on; a format with fewer placeholders leaves the rest unused.
std::u16string Formatted(const char16_t* format, const std::u16string& a, const std::u16string& b = {}) {
    CWString text;
    text.Format(format, a.c_str(), b.c_str());
    return text.GetText();
}

std::u16string Resolved(const std::u16string& folder, const std::u16string& path) {
    CWString out;
    return MakeAbsolutePath(folder.c_str(), path.c_str(), out);
}

// The kinds the "type" words name (class 3, embeddable_class 4, const 5, var 6); empty for none.
std::vector<int> KindsOfTypeList(const std::u16string& list) {
    static const std::pair<const char16_t*, int> kWords[] = {
        {u"class", 3}, {u"embeddable_class", 4}, {u"const", 5}, {u"var", 6}};
    // Flags instead of a list remove duplicates and fix the order: "var, class,class" gives 3, 6.
    // Unknown words are ignored.
    bool kinds[7] = {};
    std::u16string_view rest = list;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(u',');
        // Without a comma, substr gets npos as its length and takes all that remains.
        const std::u16string word = TrimBlanks(rest.substr(0, comma));
        for (const auto& [text, kind] : kWords)
            if (word == text) kinds[kind] = true;
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
    }
    std::vector<int> out;
    for (int kind = 3; kind <= 6; ++kind)
        if (kinds[kind]) out.push_back(kind);
    return out;
}

bool IsValidPrefix(const std::u16string& prefix) {
    const WCHAR* end = prefix.c_str() + prefix.size();
    // The name token must reach the end of the prefix, so a valid beginning followed by other
    // characters is refused. Callers handle an empty prefix themselves.
    return prefix.size() <= kMaxPrefixLength && SkipNameTokenInRange(prefix.c_str(), end) == end;
}

std::int64_t LargestNumber(const CPrgElementGroup* group, const std::u16string& prefix, std::int64_t largest) {
    // A null group counts as empty. Names that do not fit give -1 and so cannot lower the running
    // maximum.
    for (std::int64_t i = 0, n = group ? group->GetCount() : 0; i < n; ++i)
        largest = std::max(largest, NameNumberAfterPrefix(group->GetAt(i)->GetName(), prefix));
    return largest;
}

std::u16string WithNumber(const std::u16string& prefix, std::int64_t largest) {
    CWString number;
    // The addition cannot overflow, as NameNumberAfterPrefix returns at most INT64_MAX - 1.
    number.AssignInt64(largest + 1);
    return prefix + number.GetText();
}

}  // namespace

const int CSpecContentForm::kListIds[kTabCount] = {1012, 1013, 1014, 1015, 1041};

// With the prefix "Item", "Item12" goes from 0 to 1 to 12, "Item07" gives 7, and "Item1a" gives -1
// at the letter.
std::int64_t NameNumberAfterPrefix(const std::u16string& name, const std::u16string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    std::int64_t value = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < u'0' || c > u'9') return -1;
        // A number that leaves no room for the next one counts as none.
        if (value > (INT64_MAX - 1 - (c - u'0')) / 10) return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

CSpecContentForm::CSpecContentForm(INEDialogHost& host, std::u16string documentFolder, CPrgDocDataGroup* docs,
                                   CPrgElement* cls, CPrgElement* method, CNEHistorySetting& history,
                                   ImageLoader loadImage)
    : m_host(host), m_documentFolder(std::move(documentFolder)), m_class(cls), m_method(method),
      m_history(history), m_loadImage(std::move(loadImage)) {
    // Without an enclosing class the methods tab stays empty, since the fixed methods belong to
    // the current class.
    if (m_class) AddFixedMethods();
    for (std::int64_t d = 0, n = docs ? docs->GetCount() : 0; d < n; ++d) {
        const CPrgDocDataGroupEntry& entry = docs->GetAt(d);
        const CPrgElementGroup& top = entry.data->GetTopGroup();
        if (top.GetCount() == 0) continue;
        const CPrgElement* package = top.GetAt(0);
        // A document counts only if its first top-level element is a named package; otherwise its
        // classes are neither offered nor considered for new class names.
        if (package->GetKind() != kPrgKindPackage || package->IsCommentOrNoName()) continue;
        CWString folder;
        // A document without a path leaves the folder empty for resolving its declared files.
        if (entry.path) ExtractFolderPath(entry.path, folder);
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            CPrgElement* element = top.GetAt(i);
            if (element->GetKind() != kPrgKindClass || !element->HasValidName()) continue;
            // Collected before the public and attribute tests, because a new class name must also
            // avoid classes that are not offered.
            m_allClasses.push_back(element);
            if (element->IsPublic() && element->HasAttribute(kInsertableClass)) AddDeclaredEntries(*element, folder.GetText());
        }
    }
    // Runs after all items are added; tabs without entries keep -1.
    for (int tab = 0; tab < kTabCount; ++tab)
        if (!m_tabs[tab].empty()) m_selectedEntry[tab] = 0;
    const int remembered = history.last_sel_spec_content;
    // A remembered value outside 0 to 4 falls back to tab 0. The call also writes the tab used
    // back to the history.
    ShowSelectedTab(remembered >= 0 && remembered < kTabCount ? remembered : 0);
}

void CSpecContentForm::AddFixedMethods() {
    static const char16_t* const kNames[] = {u"类_初始化", u"类_清理", u"_调试入口方法"};
    static const char16_t* const kDescriptions[] = {
        u"该方法在类对象实例被创建时自动调用,用作进行一些用户自定义的初始化工作.",
        u"该方法在类对象实例被销毁时自动调用,用作进行一些用户自定义的清理工作.",
        u"当使用Quarr DLL 默认调试启动程序直接调试 DLL 时,此方法将在 DLL 加载后被自动调用. 注意本方法只能插入到\"启动类\"中."};
    // The kind serves as the index into both tables, and the image is the one after it: kind 0
    // uses image 1, kind 2 image 3.
    for (int kind = 0; kind < 3; ++kind) {
        SpecContentItem item(kind);
        item.text = kNames[kind];
        item.description = kDescriptions[kind];
        item.image = kind + 1;
        AddItem(std::move(item));
    }
}

// Reads one class's attribute as a property table and adds an item for each kind that applies. A
// bad table, type list, prefix or export name drops the whole declaration; an unusable icon only
// falls back to image 0.
void CSpecContentForm::AddDeclaredEntries(CPrgElement& cls, const std::u16string& folder) {
    CWString attribute, tableText;
    cls.GetAttributeValueText(kInsertableClass.text, kInsertableClass.hash, attribute);
    // The attribute value is a quoted literal, so its quoting has to be removed before the table
    // can be parsed.
    UnquoteTextLiteral(attribute.GetText(), attribute.GetLength(), tableText);
    CNotSortedTextPropertyTable table;
    if (!table.LoadFromText(tableText.GetText())) return;
    auto value = [&table](const WCHAR* key) { return std::u16string(table.GetValue(key, u"")); };

    const std::u16string typeList = value(u"type");
    // A missing type means a class. A list that is given but names no known word yields no kinds,
    // and the declaration is skipped.
    const std::vector<int> kinds = KindsOfTypeList(typeList.empty() ? u"class" : typeList);
    if (kinds.empty()) return;
    const std::u16string prefix = value(u"prefix");
    if (!prefix.empty() && !IsValidPrefix(prefix)) return;
    // A template for the values the kinds share; the 0 is replaced by the real kind in the loop.
    SpecContentItem item(0);
    const std::u16string library = value(u"dll_file_name.x64");
    if (!library.empty()) {
        item.exportName = value(u"func_name");
        if (item.exportName.empty()) item.exportName = u"content_inserter";
        const WCHAR* name = item.exportName.c_str();
        // Checked here so that a malformed name hides the entry instead of failing later at the
        // symbol lookup.
        if (!IsValidAsciiIdentifier(name, name + item.exportName.size())) return;
        item.libraryPath = Resolved(folder, library);
    }
    const std::u16string icon = value(u"icon");
    if (!icon.empty() && icon[0] == u'@') {
        // "@5" selects built-in image 5, while "@17" is out of range and becomes 0.
        const std::int64_t index = LeadingInteger(std::u16string_view(icon).substr(1));
        item.image = index >= 0 && index < kBuiltinImages ? static_cast<int>(index) : 0;
    } else if (!icon.empty() && m_loadImage && m_loadImage(Resolved(folder, icon))) {
        // The loader has just appended the picture, so its index follows the built-in ones: the
        // first gets 17, the second 18. The counter moves only on success, and the image is shared
        // by all kinds of this class.
        item.image = kBuiltinImages + m_loadedImages++;
    }
    const std::u16string shownName = value(u"shown_name");
    item.userParam = LeadingInteger(value(u"user_param"));
    const std::u16string explain = value(u"explain");
    CWString extra;
    cls.GetPropertyValueDetail(nullptr, &item.valueDetailType, nullptr, nullptr, &extra);
    item.declaringClass = &cls;
    for (int kind : kinds) {
        // A fragment needs a class at the caret other than the declaring one, and the declaring
        // class must have something in child group 1.
        if (kind == 4 && (!m_class || m_class == &cls || !cls.HasChildrenInGroup(1))) continue;
        // Constants and variables are placed in a class or its method, so they need an enclosing
        // class.
        if ((kind == 5 || kind == 6) && !m_class) continue;
        SpecContentItem entry = item;
        entry.kind = kind;
        // Without an explanation, classes and fragments show the declaring class's line text;
        // constants and variables show nothing more than the form's first line.
        entry.description = explain.empty() && kind <= 4 ? std::u16string(cls.GetLineText()) : explain;
        // Without a declared prefix, classes and fragments use the class name, while constants and
        // variables get a local or member word depending on whether the caret is in a method.
        entry.prefix = !prefix.empty() ? prefix
                       : kind <= 4     ? std::u16string(cls.GetName())
                       : kind == 5     ? (m_method ? u"局部常量" : u"成员常量")
                                       : (m_method ? u"局部变量" : u"成员变量");
        entry.text = shownName.empty() ? entry.prefix : shownName;
        // Only constants and variables can reach the value prompt, so the detail type is cleared
        // for the other kinds.
        if (kind >= 5) entry.additionalText = extra.GetText();
        else entry.valueDetailType = 0;
        AddItem(std::move(entry));
    }
}

void CSpecContentForm::AddItem(SpecContentItem item) {
    // The current size is the index the item gets in the next step, so the order of these two
    // lines matters.
    m_tabs[kTabOfKind[item.kind]].push_back(static_cast<int>(m_items.size()));
    m_items.push_back(std::move(item));
}

std::u16string CSpecContentForm::TabLabel(int tab) const {
    static const char16_t* const kFormats[] = {u"类 (%d)", u"代码片段 (%d)", u"方法 (%d)", u"常量 (%d)", u"变量 (%d)"};
    CWString text;
    text.Format(kFormats[tab], static_cast<int>(m_tabs[tab].size()));
    return text.GetText();
}

int CSpecContentForm::TabImage(int tab) {
    static const int kImages[] = {0, 0, 10, 2, 8};
    return kImages[tab];
}

void CSpecContentForm::ShowSelectedTab(int tab) {
    m_tab = tab;
    if (tab < 0 || tab >= kTabCount) {
        // An invalid tab disables Add but leaves the remembered tab in the history as it was.
        m_addEnabled = false;
        return;
    }
    m_history.last_sel_spec_content = tab;
    m_addEnabled = !m_tabs[tab].empty();
}

std::u16string CSpecContentForm::Description() const {
    // The selected row is checked as well as the tab, since the list can be left without a
    // selection.
    if (m_tab < 0 || m_tab >= kTabCount || m_selectedEntry[m_tab] < 0) return {};
    const SpecContentItem& item = m_items[m_tabs[m_tab][m_selectedEntry[m_tab]]];
    // Indexed by kind. Only the first three contain a placeholder for the class name.
    static const char16_t* const kFirstLines[] = {
        u"跳转到或插入当前类\"%s\"的初始化方法.", u"跳转到或插入当前类\"%s\"的清理方法.",
        u"跳转到或插入当前类\"%s\"的调试入口方法.", u"插入新的程序类.", u"插入新的代码片段.", u"插入新的常量.",
        u"插入新的变量."};
    std::u16string text = Formatted(kFirstLines[item.kind], m_class ? m_class->GetName() : u"") + u"\r\n";
    return text + item.description;
}

std::u16string CSpecContentForm::MakeNewClassName(const std::u16string& prefix) const {
    // Starting at 0 makes the first generated name end in 1: no match gives "Item1", and "Item"
    // with "Item3" gives "Item4". Gaps are not filled.
    std::int64_t largest = 0;
    for (const CPrgElement* cls : m_allClasses) largest = std::max(largest, NameNumberAfterPrefix(cls->GetName(), prefix));
    return WithNumber(prefix, largest);
}

std::u16string CSpecContentForm::MakeNewMemberName(const std::u16string& prefix) const {
    std::int64_t largest = 0;
    if (m_method) {
        largest = LargestNumber(m_method->GetChildGroupIfAny(1), prefix, largest);
        largest = LargestNumber(m_method->GetChildGroupIfAny(0), prefix, largest);
    }
    // The class's group is searched even inside a method, so a local name does not repeat a
    // numbered name found there.
    if (m_class) largest = LargestNumber(m_class->GetChildGroupIfAny(1), prefix, largest);
    return WithNumber(prefix, largest);
}

int CSpecContentForm::Add(EditorFormError& error, wxWindow* window) {
    if (m_tab < 0 || m_tab >= kTabCount || m_selectedEntry[m_tab] < 0)
        return error = {u"请选中所需要加入的内容项目", 0}, 0;
    const SpecContentItem& item = m_items[m_tabs[m_tab][m_selectedEntry[m_tab]]];
    // Earlier results are cleared because the dialog may still be open after a failed or cancelled
    // attempt.
    m_resultKind = item.kind;
    m_resultClass = nullptr;
    m_newName.clear();
    m_value.clear();
    // For the fixed methods the kind alone is the result; no declaring class or name goes with it.
    if (item.kind <= 2) return 1;
    m_resultClass = item.declaringClass;
    if (item.kind == 4) return 1;
    // Made before the library branch, because the inserter receives the new name as an argument.
    m_newName = item.kind == 3 ? MakeNewClassName(item.prefix) : MakeNewMemberName(item.prefix);
    if (!item.libraryPath.empty()) return RunContentInserter(item, error, window);
    return item.kind == 3 ? 1 : AskValue(item);
}

int CSpecContentForm::RunContentInserter(const SpecContentItem& item, EditorFormError& error, wxWindow* window) {
    // Must come before Load, since loading a library already runs its start-up code. A refusal
    // returns 0 without setting an error.
    if (!IsLibraryLoadAllowed(item.libraryPath.c_str(), GetLibraryTrustFolders(), window)) return 0;
    HMODULE module = InserterModules().Load(item.libraryPath.c_str());
    if (!module) return error = {Formatted(u"载入所指定的DLL文件\"%s\"失败", item.libraryPath), 0}, 0;
    // Provides the buffer for the converted export name.
    CMMem name;
    auto inserter = reinterpret_cast<ContentInserter>(
        GetModuleSymbol(module, ConvertWideToUtf8(item.exportName.c_str(), -1, name, nullptr)));
    if (!inserter)
        return error = {Formatted(u"在所指定DLL文件\"%s\"中未找到名称为\"%s\"的输出函数", item.libraryPath, item.exportName), 0}, 0;
    // The function returns nothing, so its outcome is not known here and the code is 2 whatever it
    // did.
    inserter(item.declaringClass->GetName(), m_newName.c_str(), window, item.userParam);
    return 2;
}

// Returns 0 only when the host's prompt is not completed, which leaves the dialog open. Other
// detail types ask nothing and finish with an empty value.
int CSpecContentForm::AskValue(const SpecContentItem& item) {
    CWString answer;
    switch (item.valueDetailType) {
    case 4:
    case 5:
        if (!m_host.AskFileNameValue(item.valueDetailType, item.additionalText.c_str(), false, u"",
                                     m_documentFolder.c_str(), answer))
            return 0;
        m_value = QuotedText(answer.GetText());
        return 1;
    case 8:
    case 9:
        if (!m_host.CallCustomValueEditor(item.additionalText.c_str(), u"", answer)) return 0;
        // Type 8 is stored as quoted text. Type 9 is stored unquoted and only if it is an integer;
        // any other answer leaves the value empty but still ends with 1.
        if (item.valueDetailType == 8) m_value = QuotedText(answer.GetText());
        else if (IsIntegerText(answer.GetText())) m_value = answer.GetText();
        return 1;
    default:
        return 1;
    }
}

// Sets all four result fields at once, bypassing Add and its name generation, so the caller must
// supply a matching set.
void CSpecContentForm::SetResult(int kind, CPrgElement* cls, std::u16string newName, std::u16string value) {
    m_resultKind = kind;
    m_resultClass = cls;
    m_newName = std::move(newName);
    m_value = std::move(value);
}
