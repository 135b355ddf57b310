/*
 * Turns the dialog's inputs into one NewPropertyInfo and hands it to the host. The constructor
 * picks a native type table by the project's language kind and loads the remembered choices.
 * UpdateControls and InsertProperty both take the data type from GetEffectiveDataType, so button
 * enabling and the checks on a press agree on it. InsertProperty checks the inputs, fills the
 * record, adds the code lines and calls the host; it then keeps the moved insertion index and
 * resets the inputs, so the same form can insert again.
 */
#include "editor/dialogs/insert_property_form.h"

#include <algorithm>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/form_text.h"
#include "editor/ne_history_setting.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/platform_interfaces.h"

namespace {

const WCHAR* const kChar[] = {u"char", nullptr};
const WCHAR* const kWideChar[] = {u"wchar_t", u"WCHAR", u"TCHAR", nullptr};
const WCHAR* const kByte[] = {u"BYTE", nullptr};
const WCHAR* const kShort[] = {u"short", nullptr};
const WCHAR* const kWord[] = {u"USHORT", u"WORD", nullptr};
const WCHAR* const kInt[] = {u"int", nullptr};
const WCHAR* const kDword[] = {u"UINT", u"DWORD", u"COLORREF", u"long", u"ULONG", nullptr};
const WCHAR* const kInt64[] = {u"INT64", u"__int64", nullptr};
const WCHAR* const kUint64[] = {u"UINT64", u"long long", nullptr};
const WCHAR* const kFloat[] = {u"float", nullptr};
const WCHAR* const kDouble[] = {u"double", nullptr};
const WCHAR* const kBool[] = {u"BOOL", nullptr};
const WCHAR* const kBoolean[] = {u"boolean", nullptr};
const WCHAR* const kSize[] = {u"size_t", u"ptrdiff_t", nullptr};

// Where a language type has two rows the exact one must come first, because NeedsCast looks no
// further than the first row of a type. With the two u"整数" rows swapped, a plain int would get a
// cast.
const std::vector<LocalTypeRow> kCTable = {
    {u"字节", true, kChar},       {u"字符", true, kWideChar},      {u"字节", false, kByte},
    {u"短整数", true, kShort},    {u"短整数", false, kWord},       {u"整数", true, kInt},
    {u"整数", false, kDword},     {u"长整数", true, kInt64},       {u"长整数", false, kUint64},
    {u"单精度小数", false, kFloat}, {u"小数", true, kDouble},      {u"逻辑型", true, kBool},
    {u"逻辑型", false, kBoolean}, {u"变整数", false, kSize},
};

const WCHAR* const kJByte[] = {u"byte", nullptr};
const WCHAR* const kJLong[] = {u"long", nullptr};
const WCHAR* const kJChar[] = {u"char", nullptr};
const WCHAR* const kJString[] = {u"String", nullptr};

const std::vector<LocalTypeRow> kJavaTable = {
    {u"字节", true, kJByte},   {u"短整数", true, kShort},      {u"字符", true, kJChar},
    {u"整数", true, kInt},     {u"长整数", true, kJLong},      {u"单精度小数", false, kFloat},
    {u"小数", true, kDouble},  {u"逻辑型", true, kBoolean},    {u"文本型", true, kJString},
};

constexpr const char16_t* kIntType = u"整数";
constexpr const char16_t* kTextType = u"文本型";
constexpr const char16_t* kVintType = u"变整数";

bool IsCKind(int kind) { return kind == 2 || kind == 3; }

// Compares whole names without case, so "dword" finds DWORD but "DWORD x" finds nothing.
bool RowNames(const LocalTypeRow& row, std::u16string_view text) {
    for (const WCHAR* const* name = row.nativeNames; *name; ++name)
        if (EqualsNoCase(*name, text)) return true;
    return false;
}

// The text must be a single name token from start to end, at most 64 units long; anything left
// after the token makes it invalid.
bool IsOneValidName(const std::u16string& text) {
    const WCHAR* end = text.c_str() + text.size();
    return !text.empty() && text.size() <= 64 && SkipNameTokenInRange(text.c_str(), end) == end;
}

// Unlike a property name, a type name may have several dotted parts, and no length limit is
// applied here.
bool IsDottedName(const std::u16string& text) {
    const WCHAR* end = text.c_str() + text.size();
    return !text.empty() && SkipDottedNameInRange(text.c_str(), end) == end;
}

EditorFormError Refuse(const char16_t* format, const std::u16string& argument, int focusId) {
    CWString text;
    text.Format(format, argument.c_str());
    return {text.GetText(), focusId};
}

}  // namespace

// A missing record and a record without the block both give 0, so callers need no null check of
// their own.
int LocalLanguageKindOf(const CProjectTypeRecord* record) {
    // The target-language block starts with the language's kind.
    return record && record->data[1] ? *static_cast<const std::int32_t*>(record->data[1]) : 0;
}

const std::vector<std::u16string>& CInsertPropertyForm::DetailTypeNames() {
    static const std::vector<std::u16string> names = {u"无",   u"颜色",         u"颜色支持透明", u"颜色支持默认",
                                                      u"文件名", u"保存用文件名", u"字体",         u"定宽字体"};
    return names;
}

const std::vector<std::u16string>& CInsertPropertyForm::SettingTimeNames() {
    static const std::vector<std::u16string> names = {u"无", u"组件创建后", u"组件创建前", u"组件创建前后"};
    return names;
}

const std::vector<std::u16string>& CInsertPropertyForm::DataTypeNames() {
    // The list is built once, on the first call, from the keyword table; both end ids are
    // included.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> list;
        for (int id = kLangIdFirstBasicType; id <= kLangIdLastBasicType; ++id) list.emplace_back(KeywordInfoTable[id].name);
        return list;
    }();
    return names;
}

CInsertPropertyForm::CInsertPropertyForm(CPrgElement& classElement, std::int64_t insertIndex, INEDialogHost& host,
                                         CNEHistorySetting& history)
    : m_class(classElement), m_host(host), m_history(history), m_insertIndex(insertIndex) {
    // The record may be null, so each use below tests it; the kind is then 0 and the form works
    // without a native table.
    const CProjectTypeRecord* record = host.GetProjectTypeInfo();
    m_localKind = LocalLanguageKindOf(record);
    // Kinds other than 1, 2 and 3 get no table. That disables the native inputs, leaves the type
    // to be typed by hand and makes WriteCodeLines write nothing.
    m_table = m_localKind == 1 ? &kJavaTable : IsCKind(m_localKind) ? &kCTable : nullptr;
    m_windowsProject = record && record->projectTypeId &&
                       IsNewerOrSameVersionName(record->projectTypeId, u"tovik.qproject.pc.win.1");
    m_caption = u"属性插入对话框";
    if (record && record->caption) m_caption.append(u" [").append(record->caption).append(u"]");
    if (!classElement.IsCommentOrNoName()) m_caption.append(u" - ").append(classElement.GetName());
    // The stored number is clamped to the four entries of SettingTimeNames, because it later
    // indexes that list.
    settingTimeIndex = std::clamp<int>(history.ins_property_dlg_set_time_index, 0, 3);
    embeddedRead = history.ins_property_dlg_embed_getter != 0;
    sameRemark = history.ins_property_dlg_same_remark != 0;
    isStatic = history.ins_property_dlg_static != 0;
}

std::vector<std::u16string> CInsertPropertyForm::LocalTypeNames() const {
    std::vector<std::u16string> names;
    if (m_table)
        for (const LocalTypeRow& row : *m_table)
            for (const WCHAR* const* name = row.nativeNames; *name; ++name) names.emplace_back(*name);
    return names;
}

// A typed type wins; otherwise the native type is looked up. In a C project "unsigned int" is cut
// to "int" and gives u"整数", while "char*" and "PBYTE" give u"变整数". An empty result means that no
// type could be found, which InsertProperty refuses.
std::u16string CInsertPropertyForm::GetEffectiveDataType() const {
    std::u16string typed = TrimBlanks(dataType);
    if (!typed.empty() || !m_table) return typed;
    std::u16string local = TrimBlanks(localType);
    if (local.empty()) return local;
    if (IsCKind(m_localKind) && local.find(u'*') != std::u16string::npos) return kVintType;
    // Only one sign word is dropped. localType itself stays unchanged, so NeedsCast later still
    // sees "unsigned int", finds that it is not the exact "int" and asks for a cast.
    for (const char16_t* sign : {u"unsigned", u"signed"}) {
        if (StartsWithNoCase(local.c_str(), sign)) {
            local = TrimBlanks(local.substr(std::char_traits<char16_t>::length(sign)));
            break;
        }
    }
    for (const LocalTypeRow& row : *m_table)
        if (RowNames(row, local)) return row.languageType;
    // Names starting with a capital P count as pointers only after the rows have failed. The empty
    // test covers an input of just "unsigned", of which nothing is left.
    return IsCKind(m_localKind) && !local.empty() && local[0] == u'P' ? kVintType : std::u16string();
}

CInsertPropertyForm::ControlStates CInsertPropertyForm::UpdateControls() const {
    const std::u16string type = GetEffectiveDataType();
    const bool intOrText = type == kIntType || type == kTextType;
    ControlStates s{};
    s.readRemark = s.embeddedRead = readable;
    s.localType = s.accessName = m_table != nullptr;
    s.writeRemark = writable;
    s.settingTime = writable && m_windowsProject;
    s.detailType = writable && intOrText;
    // Entries 4 and 5 are the two file-name details, the ones that a filter applies to.
    s.fileFilter = writable && type == kTextType && (detailIndex == 4 || detailIndex == 5);
    // A choice list is offered only while no detail is chosen, that is at index 0 or -1.
    s.choiceList = writable && intOrText && detailIndex <= 0;
    // These are the checks of InsertProperty except the one for an existing member of that name,
    // which is made only when the button is pressed.
    s.insert = IsOneValidName(TrimBlanks(name)) && IsDottedName(type) && (readable || writable);
    return s;
}

// Must be called only with a table set; WriteCodeLines returns earlier when there is none. For
// u"整数", "int" needs no cast but "DWORD" does, as the first row of that type does not name it. A
// type in no row needs one whenever a native type is given.
bool CInsertPropertyForm::NeedsCast(const std::u16string& type, const std::u16string& local) const {
    if (local.empty()) return false;
    for (const LocalTypeRow& row : *m_table)
        if (type == row.languageType) return !(row.exact && RowNames(row, local));
    return true;
}

// Example: type u"整数", native type DWORD and access name m_n, neither static nor embedded, give "@
// return (@dt<整数>)m_n;" for reading and "@ m_n = (DWORD)@<欲设置属性值>;" for writing. The read cast
// goes to the language type, the write cast to the native one.
void CInsertPropertyForm::WriteCodeLines(const std::u16string& type, NewPropertyInfo& info) const {
    const std::u16string access = TrimBlanks(accessName);
    if (!m_table || access.empty()) return;
    const std::u16string local = TrimBlanks(localType);
    const bool cast = NeedsCast(type, local);
    if (readable) {
        std::u16string expression = cast ? u"(@dt<" + type + u">)" : u"";
        // Static takes precedence over embedded in the choice of prefix.
        expression += isStatic ? u"@<当前对象>." : embeddedRead ? u"@sn<this>." : u"";
        expression += access;
        // An embedded read method gets the bare expression, without return and semicolon.
        info.readCode.Assign((u"@ " + (embeddedRead ? expression : u"return " + expression + u";")).c_str());
    }
    if (writable) {
        std::u16string line = u"@ ";
        if (isStatic) line += u"@<当前对象>.";
        line += access + u" = ";
        if (cast) line += u"(" + local + u")";
        line += u"@<欲设置属性值>;";
        info.writeCode.Assign(line.c_str());
    }
}

// All checks come before the host is called, so a refusal leaves the class, the inputs and the
// history options unchanged. The first failing check sets the error and returns false through the
// comma expression.
bool CInsertPropertyForm::InsertProperty(EditorFormError& error) {
    const std::u16string trimmedName = TrimBlanks(name);
    if (trimmedName.empty()) return error = {u"属性名称不能为空", kIdName}, false;
    if (!IsOneValidName(trimmedName)) return error = Refuse(u"无效的名称\"%s\"", trimmedName, kIdName), false;
    const CPrgElementGroup* members = m_class.GetChildGroupIfAny(1);
    // Without a child group the count is 0, so no name can clash.
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i)
        if (members->GetAt(i)->HasName(trimmedName.c_str()))
            return error = Refuse(u"类中已经存在为指定名称\"%s\"的成员", trimmedName, kIdName), false;
    const std::u16string type = GetEffectiveDataType();
    if (type.empty()) return error = {u"属性数据类型不能为空", kIdDataType}, false;
    if (!IsDottedName(type)) return error = Refuse(u"无效的数据类型\"%s\"", type, kIdDataType), false;
    if (!readable && !writable) return error = {u"\"可读\"和\"可写\"选项必须至少设置一个", 0}, false;

    NewPropertyInfo info;
    info.classElement = &m_class;
    info.insertIndex = m_insertIndex;
    info.name.Assign(trimmedName.c_str());
    info.dataType.Assign(type.c_str());
    info.readable = readable;
    info.writable = writable;
    info.isStatic = isStatic;
    // Both start empty, so the remark of a method that is not wanted is not passed on, even if
    // text is still in its field.
    std::u16string read, write;
    if (readable) {
        info.embeddedRead = embeddedRead;
        read = readRemark;
    }
    if (writable) {
        write = writeRemark;
        if (m_windowsProject && settingTimeIndex > 0) info.settingTime.Assign(SettingTimeNames()[settingTimeIndex].c_str());
    }
    // Only an empty remark is filled from the other one; two different typed remarks are both
    // kept.
    if (sameRemark && readable && writable) {
        if (read.empty()) read = write;
        else if (write.empty()) write = read;
    }
    info.readRemark.Assign(read.c_str());
    info.writeRemark.Assign(write.c_str());
    if (writable && (type == kIntType || type == kTextType) && detailIndex > 0) {
        // Entries 1 to 3 are colours and need the integer type; 4 to 7 need the text type. A
        // detail that does not fit the type is dropped: u"颜色" with a text property leaves
        // detailWord empty.
        const bool colour = detailIndex <= 3;
        if (colour ? type == kIntType : type == kTextType) {
            info.detailWord.Assign(DetailTypeNames()[detailIndex].c_str());
            const std::u16string filter = TrimBlanks(fileFilter);
            if ((detailIndex == 4 || detailIndex == 5) && !filter.empty()) info.fileFilter.Assign(QuotedText(filter).c_str());
        }
    }
    // A detail word and a choice list exclude each other. Empty items are skipped, so "a", "" and
    // "b" become two lines, which are then quoted as one literal.
    if (info.detailWord.IsEmpty()) {
        std::u16string items;
        for (const std::u16string& item : choiceList) {
            if (item.empty()) continue;
            if (!items.empty()) items += u'\n';
            items += item;
        }
        if (!items.empty()) info.choiceList.Assign(QuotedText(items).c_str());
    }
    // This reads the access name and the native type from the inputs, so it has to run before
    // ResetInputs clears them.
    WriteCodeLines(type, info);
    m_host.InsertPropertyMethods(info);
    // The action has moved the index past the new methods. Keeping it puts the next property after
    // this one.
    m_insertIndex = info.insertIndex;
    ResetInputs();
    return true;
}

// Closing inserts nothing; any other id tries an insertion. error is written only on a refusal, so
// the caller must pass an empty one to tell the outcomes apart.
int CInsertPropertyForm::PressButton(int id, EditorFormError& error) {
    if (id == kIdClose) return 2;
    const bool inserted = InsertProperty(error);
    return id == kIdInsertAndClose && inserted ? 1 : 0;
}

// Clears what belongs to a single property. The access, static, embedded, same-remark and
// setting-time choices stay for the next one.
void CInsertPropertyForm::ResetInputs() {
    dataType.clear();
    detailIndex = 0;
    localType.clear();
    name.clear();
    fileFilter.clear();
    readRemark.clear();
    writeRemark.clear();
    // Keeps the access path up to its last separator, so that members of one structure can follow
    // each other: "m_data.m_nElement1" leaves "m_data.", in a C project "p->x" leaves "p->", and a
    // plain "m_nVar1" leaves nothing.
    const std::size_t cut = IsCKind(m_localKind) ? accessName.find_last_of(u".>:") : accessName.rfind(u'.');
    accessName = cut == std::u16string::npos ? std::u16string() : accessName.substr(0, cut + 1);
    choiceList.clear();
    // This runs only after a successful insertion, so closing the dialog without inserting leaves
    // the remembered choices as they were.
    m_history.ins_property_dlg_embed_getter = embeddedRead;
    m_history.ins_property_dlg_same_remark = sameRemark;
    m_history.ins_property_dlg_static = isStatic;
    m_history.ins_property_dlg_set_time_index = settingTimeIndex;
}
