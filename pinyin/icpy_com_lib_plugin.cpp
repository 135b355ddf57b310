// The pinyin plug-in's component object: its interfaces, library record and option groups.
#include "pinyin/icpy_com_lib_plugin.h"

#include "pinyin/pinyin_table_resource.h"
#include "pinyin/py_global_setting.h"
#include "pinyin/sp_comparator.h"
#include "pinyin/sqp_comparator.h"
#include "plugin_api/com_query.h"

namespace {

// Offers pinyin input to the host through one object that answers for five interfaces. Load fills
// m_table from the table resource, and both the comparators and AppendPinyin work on that table,
// so loading has to come before matching. CreateComparator picks the kind of comparator from
// g_pyGlobalSetting, the same settings object that GetSettingGroups hands to the host. The library
// record is constant data and needs no loading.
const CComLibInfoRecord kLibInfo{
    u"tovik.plugin.im.cn.pinyin.1",
    u"1.0",
    0,
    0,
    kHostIdeVersion,
    kHostLanguage,
    kEditionNumber,
    kPlatformNone,
    u"拼音输入法",
    u"本输入法为程序中的中文字词提供以拼音方式快速输入支持,可以用来输入程序中所涉及到的一切名称,"
    u"具有首拼和首全拼"
    u"两种输入模式.\r\n"
    u"首拼输入模式的使用方法为:\r\n"
    u"    1. "
    u"为了匹配目标名称中的汉字,请在相应位置处使用该汉字拼音文本的第一个字母,譬如\"a\"匹配\"按\",\"an\"匹配"
    u"\"按钮\",\"jsj\"匹配\"计算机\";\r\n"
    u"    2. "
    u"为了匹配目标名称中的英文字母和半角数字,请在相应位置处使用对应的英文字母(不区分大小写)和半角数字;\r\n"
    u"    3. "
    u"为了匹配目标名称中的汉字符号或不知道发音的汉字,请在相应位置处直接使用该汉字.如:"
    u"\"j算j1\"匹配\"计算机1\"."
    u"\r\n"
    u"首全拼输入模式的使用方法为:\r\n"
    u"    1. 支持南方音及多音字,输入时会自动判别所输入的拼音字母组合文本是首拼方式还是全拼方式. "
    u"例如,使用\"qz\"或者"
    u"\"quzheng\"均可以输入\"取整\"方法名称;\r\n"
    u"    2. "
    u"在使用首拼输入方式时,需要注意纯韵母发音汉字的输入.如:\"按钮\"中的\"按\"字,它的发音是韵母\"an\".对于此类"
    u"汉字,在首拼输入方式中必须写全. 譬如\"按钮\"的首拼输入方式就应该为\"ann\"(即an, n);\r\n"
    u"    3. "
    u"为了匹配目标名称中的大小写英文字母和半角数字,请在相应位置处使用对应的大写英文字母和半角数字.如:"
    u"\"jsjA\"匹配"
    u"\"计算机a\"和\"计算机A\";\r\n"
    u"    4. "
    u"为了匹配目标名称中的汉字符号或不知道发音的汉字,请在相应位置处使用该汉字.如:\"j算j1\"匹配\"计算机1\";"
    u"\r\n"
    u"    5. 拼音字母组合文本内不能包含除了\"_\"以外的所有其它半角符号.",
    u"",
    0,
};

}  // namespace

const CComTypeId& CICPYComLibPlugin::ClassIdentity() {
    // Static, so the pointer that GetClassId makes from this reference stays valid after the call.
    static constexpr CComTypeId identity = MakeComTypeId("CICPYComLibPlugin");
    return identity;
}

bool CICPYComLibPlugin::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

IComInterfaceBase* CICPYComLibPlugin::QueryInterfaceById(const CComTypeId* id) {
    // Names the interfaces the class derives from; one added to the class has to be added here too
    // for this query to offer it.
    return AnswerComInterfaces<IComLibLoadAndUnLoad, IComVersion, IComLibInfo, IComInputMethod, IComPYHelper>(
        this, id);
}

int CICPYComLibPlugin::LoadPinyinTable() {
    std::int64_t size = 0;
    const BYTE* bytes = FindPinyinTableResource(&size);
    // Load() passes this result on to the host, so a table that is refused makes the plug-in's
    // loading report 0.
    return m_table.Load(bytes, size) ? 1 : 0;
}

INT_PTR CICPYComLibPlugin::IsCompatibleHost(int ideVersion, int languageId, int editionId) {
    // Language and edition must be equal, while the version has just an upper limit: 25 passes
    // where kHostIdeVersion is 26, and 27 does not.
    const bool compatible =
        languageId == kHostLanguage && ideVersion <= kHostIdeVersion && editionId == kEditionNumber;
    return compatible ? editionId : 0;
}

const CSettingGroupEntry* CICPYComLibPlugin::GetSettingGroups() {
    // The entry with the null group ends the list, as the caller receives no count.
    static const CSettingGroupEntry groups[] = {{0, &g_pyGlobalSetting}, {0, nullptr}};
    return groups;
}

BOOL CICPYComLibPlugin::AttachHost(const WCHAR* folder, IComPluginOwner* owner) {
    // Just the pointer is kept; this class does not release the owner.
    m_owner = owner;
    return 1;
}

const CComLibInfoRecord* CICPYComLibPlugin::GetLibInfo() { return &kLibInfo; }

CInputMethodComparator* CICPYComLibPlugin::CreateComparator(CInputMethodComparator** comparator) {
    CInputMethodComparator* made = nullptr;
    // The mode is read at each call, so a changed setting affects comparators made afterwards and
    // not those already handed out. Each gets a pointer to m_table and must not outlive the
    // plug-in object.
    if (g_pyGlobalSetting.input_mode == CPYGlobalSetting::kFirstLetterMode)
        made = new CSPComparator(&m_table);
    else
        made = new CSQPComparator(&m_table);
    // The same object goes out both ways, so it must be released once, not twice.
    if (comparator) *comparator = made;
    return made;
}

int CICPYComLibPlugin::AppendPinyin(unsigned ch, CWString& out, int mode) {
    return m_table.AppendPinyin(static_cast<char16_t>(ch & 0xFFFF), out, mode);
}

CICPYComLibPlugin& PinyinPlugin() {
    // Built on the first call and shared by later ones, so the loaded table and the owner are the
    // same for every caller.
    static CICPYComLibPlugin plugin;
    return plugin;
}
