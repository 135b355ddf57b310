/*
 * Collects the virtual methods and events that a class can receive, lays them out as a flat list
 * of tree items and turns the user's choice into pairs of method and class. The constructor fills
 * the list at once through FillTree, which walks the start class and its bases and passes the same
 * offered vector first to AddVirtualMethods and then to AddEvents. Items refer to their parent by
 * index, and a text ending in " *" marks a method the target already has. Describe, AddButtonText
 * and Add read these items afterwards.
 */
#include "editor/dialogs/method_adder_form.h"

#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "base/wstring.h"
#include "editor/ne_history_setting.h"
#include "editor/view/method_format_text.h"
#include "model/prg_data_type.h"
#include "model/literal_classify.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// A missing group counts as 0, so loops over it don't run. ChildAt doesn't check for one and may
// be called only with an index below this count.
std::int64_t CountOf(const CPrgElement& e, int which) {
    const CPrgElementGroup* group = e.GetChildGroupIfAny(which);
    return group ? group->GetCount() : 0;
}
CPrgElement* ChildAt(const CPrgElement& e, int which, std::int64_t i) { return e.GetChildGroupIfAny(which)->GetAt(i); }

bool IsValidTypeText(const WCHAR* text) {
    CPrgDataType type;
    return type.ParseText(text) == 0;
}

bool IsListedParameter(const CPrgElement& p) { return !p.IsCommentOrNoName(); }

bool IsTemplateBaseClass(const CPrgElement& cls) {
    CWString value;
    int truth = 0;
    return cls.GetAttributeValueText(kAttrNameTemplateBaseClass.text, kAttrNameTemplateBaseClass.hash, value) &&
           ParseBoolText(value.GetText(), value.GetLength(), &truth) && truth == 1;
}

// Appends the method unless it or one of its name is there already; true when appended.
bool AddElementUniqueByName(std::vector<CPrgElement*>& offered, CPrgElement* method) {
    // The first method of a name wins. Callers go from the derived class towards its bases, so a
    // method hidden by a nearer one isn't offered again.
    for (const CPrgElement* e : offered)
        if (e == method || e->HasName(method->GetName(), method->GetNameHash())) return false;
    offered.push_back(method);
    return true;
}

// Every line feed not after a carriage return gets one.
std::u16string WithCrLf(const WCHAR* text) {
    std::u16string out;
    for (const WCHAR* p = text; *p; ++p) {
        // In "a\nb\r\nc" only the first break gains a "\r". The p == text test comes first so that
        // p[-1] never reads before the start.
        if (*p == u'\n' && (p == text || p[-1] != u'\r')) out += u'\r';
        out += *p;
    }
    return out;
}

std::u16string Formatted(const char16_t* format, const WCHAR* a, const WCHAR* b = u"") {
    CWString text;
    text.Format(format, a, b);
    return text.GetText();
}

std::u16string TypeTextOf(const CPrgElement& e) {
    CWString buffer;
    return GetMethodFormatText(e, nullptr, buffer, true, nullptr);
}

}  // namespace

bool IsAddableMethod(const CPrgElement& method, bool asVirtual, int* virtualIndex) {
    if (method.GetKind() != kPrgKindMethod || !method.HasValidName() || method.IsStatic()) return false;
    const WCHAR* type = method.GetDataTypeText();
    if (type && *type && !IsValidTypeText(type)) return false;
    for (std::int64_t i = 0, n = CountOf(method, 0); i < n; ++i) {
        const CPrgElement& p = *ChildAt(method, 0, i);
        if (IsListedParameter(p) && (!IsValidName(p.GetName()) || !IsValidTypeText(p.GetDataTypeText()))) return false;
    }
    // From here the two uses part: an event must be an event definition without the virtual
    // attribute, while a virtual method must not be an event definition and needs an index other
    // than -1.
    if (!asVirtual) return method.GetMethodType() == kPrgMethodEventDefinition && !method.HasAttribute(kAttrNameVirtualMethod);
    if (method.GetMethodType() == kPrgMethodEventDefinition) return false;
    const int index = method.GetVirtualMethodIndex();
    if (virtualIndex) *virtualIndex = index;
    return index != -1;
}

CMethodAdderForm::CMethodAdderForm(CPrgDocDataGroup& docs, CPrgElement& targetClass, CPrgElement& source,
                                   CPrgElement* startClass, CNEHistorySetting& history)
    : m_docs(docs), m_target(targetClass), m_source(source), m_start(startClass), m_history(history) {
    FillTree();
}

// Returns the new item's index for use as a parent. An index stays valid when m_items grows, which
// a pointer to an item might not.
int CMethodAdderForm::Append(MethodAdderItem::Kind kind, std::u16string text, CPrgElement* element, int parent) {
    m_items.push_back({kind, std::move(text), element, parent});
    return static_cast<int>(m_items.size()) - 1;
}

bool CMethodAdderForm::TargetHasMethod(const std::u16string& name) const {
    for (std::int64_t i = 0, n = CountOf(m_target, 1); i < n; ++i) {
        const CPrgElement* member = ChildAt(m_target, 1, i);
        if (member->GetKind() == kPrgKindMethod && member->HasName(name.c_str())) return true;
    }
    return false;
}

void CMethodAdderForm::FillTree() {
    const bool sourceIsClass = m_source.GetKind() == kPrgKindClass;
    m_title = sourceIsClass ? Formatted(u"在类\"%s\"中添加事件接收及虚拟覆盖方法:", m_target.GetName())
                            : Formatted(u"在类\"%s\"中添加\"%s\"的事件接收方法:", m_target.GetName(), m_source.GetName());
    std::vector<CPrgElement*> chain;
    CMPtrArray visited;
    // The chain runs from the start class to its furthest base. One visited array serves all the
    // steps, and a class without a valid name is left out without ending the walk.
    for (CPrgElement* cls = m_start; cls; cls = m_docs.ResolveBaseClass(cls, visited))
        if (cls->HasValidName()) chain.push_back(cls);
    std::vector<CPrgElement*> offered;
    if (sourceIsClass) AddVirtualMethods(chain, offered);
    AddEvents(chain, offered);
    m_selected = m_items.empty() ? -1 : 0;
}

void CMethodAdderForm::AddVirtualMethods(const std::vector<CPrgElement*>& chain, std::vector<CPrgElement*>& offered) {
    int root = -1;
    bool seenOrdinary = false;
    for (CPrgElement* cls : chain) {
        const bool templateBase = IsTemplateBaseClass(*cls);
        // Template bases are passed over until an ordinary class other than the start has been
        // met: in the chain start, T1, B, T2 with T1 and T2 as template bases, T1 is skipped while
        // B and T2 are searched.
        if (cls != m_start && !templateBase) seenOrdinary = true;
        if (cls == &m_target || (templateBase && !seenOrdinary)) continue;
        int classItem = -1;
        for (std::int64_t i = 0, n = CountOf(*cls, 1); i < n; ++i) {
            CPrgElement* method = ChildAt(*cls, 1, i);
            int index = -1;
            // The order of the tests matters. A method with an index other than 0 gets no row but
            // is still recorded by name, so it hides a same-named method further up the chain.
            if (!IsAddableMethod(*method, true, &index) || !AddElementUniqueByName(offered, method) || index != 0)
                continue;
            if (root < 0) root = Append(MethodAdderItem::kVirtualRoot, u"[虚拟方法]", nullptr, -1);
            if (classItem < 0) classItem = Append(MethodAdderItem::kClass, cls->GetName(), cls, root);
            std::u16string text = method->GetName();
            if (TargetHasMethod(text)) text += u" *";
            Append(MethodAdderItem::kMethod, std::move(text), method, classItem);
        }
    }
}

void CMethodAdderForm::AddEvents(const std::vector<CPrgElement*>& chain, std::vector<CPrgElement*>& offered) {
    std::vector<std::size_t> firstEvent;
    for (CPrgElement* cls : chain) {
        // Remembers where this class's events begin in offered, behind the virtual methods and the
        // events of nearer classes.
        firstEvent.push_back(offered.size());
        for (std::int64_t i = 0, n = CountOf(*cls, 1); i < n; ++i) {
            CPrgElement* method = ChildAt(*cls, 1, i);
            if (IsAddableMethod(*method, false, nullptr)) AddElementUniqueByName(offered, method);
        }
    }
    int root = -1;
    for (std::size_t c = 0; c < chain.size(); ++c) {
        CPrgElement* cls = chain[c];
        // A template base gets no heading, but its events still show under the ordinary classes
        // before it in the chain.
        if (IsTemplateBaseClass(*cls)) continue;
        // A class lists its own events and those of its bases, as the slice from its start to the
        // end. With 3 virtual methods, 2 events in A and 1 in its base B, the starts are 3 and 5:
        // A shows entries 3 to 5, B only 5. Starts never decrease, so after an empty slice the
        // later ones are empty too.
        if (firstEvent[c] == offered.size()) break;
        if (root < 0) root = Append(MethodAdderItem::kEventRoot, u"[事件]", nullptr, -1);
        const int classItem = Append(MethodAdderItem::kClass, cls->GetName(), cls, root);
        for (std::size_t e = firstEvent[c]; e < offered.size(); ++e) {
            std::u16string text = std::u16string(cls->GetName()) + u"_" + offered[e]->GetName();
            const bool exists = TargetHasMethod(text);
            if (exists) text += u" *";
            Append(MethodAdderItem::kMethod, std::move(text), offered[e], classItem);
        }
    }
}

std::u16string CMethodAdderForm::AddButtonText() const {
    const bool marked = m_selected >= 0 && m_items[m_selected].kind != MethodAdderItem::kVirtualRoot &&
                        m_items[m_selected].kind != MethodAdderItem::kEventRoot &&
                        m_items[m_selected].text.size() >= 1 && m_items[m_selected].text.back() == u'*';
    return marked ? u"跳转(&G)" : u"添加(&A)";
}

std::u16string CMethodAdderForm::Describe() const {
    // An empty list has two causes: without a start class there was nothing to search, otherwise
    // the search found nothing.
    if (m_items.empty()) return m_start ? u"未找到任何有效的事件及虚拟定义方法" : u"未找到所指定的事件来源类";
    if (m_selected < 0) return {};
    const MethodAdderItem& item = m_items[m_selected];
    switch (item.kind) {
    case MethodAdderItem::kVirtualRoot:
        return Formatted(u"提供\"%s\"类的所有基础类中定义的可覆盖虚拟方法,带星号的项目表示已经在程序中存在.", m_target.GetName());
    case MethodAdderItem::kEventRoot:
        return u"提供当前事件来源类及其基础类中所有可用事件定义方法,带星号的项目表示已经在程序中存在.";
    case MethodAdderItem::kClass:
        return Formatted(u"类名: %s\r\n\r\n", item.element->GetName()) + WithCrLf(item.element->GetLineText());
    case MethodAdderItem::kMethod:
        break;
    }
    const CPrgElement& method = *item.element;
    const bool event = method.GetMethodType() == kPrgMethodEventDefinition;
    std::u16string text = Formatted(event ? u"事件定义方法名: %s\r\n格式: " : u"虚拟方法名: %s\r\n格式: ", method.GetName());
    const std::u16string type = TypeTextOf(method);
    text += (type.empty() ? u"<无返回值>" : type) + u" " + method.GetName() + u" (";
    std::vector<const CPrgElement*> parameters;
    for (std::int64_t i = 0, n = CountOf(method, 0); i < n; ++i)
        if (IsListedParameter(*ChildAt(method, 0, i))) parameters.push_back(ChildAt(method, 0, i));
    for (std::size_t i = 0; i < parameters.size(); ++i)
        text += (i ? u", " : u"") + TypeTextOf(*parameters[i]) + u" " + parameters[i]->GetName();
    text += u")\r\n";
    const WCHAR* remark = method.GetLineText();
    if (remark && *remark) {
        text += u"\r\n" + WithCrLf(remark);
        if (text.back() != u'\n') text += u"\r\n";
    }
    if (!parameters.empty()) {
        text += u"\r\n参数信息:\r\n";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            CWString line;
            line.Format(u"    %d. %s(%s)", static_cast<int>(i + 1), parameters[i]->GetName(), TypeTextOf(*parameters[i]).c_str());
            text += line.GetText();
            const WCHAR* parameterRemark = parameters[i]->GetLineText();
            if (parameterRemark && *parameterRemark) text += u": " + std::u16string(parameterRemark);
            text += u"\r\n";
        }
    }
    if (event)
        text += u"\r\n提示:\r\n    1. 如果同一事件定义有多个事件接收方法(所定义的事件来源对象类不同),运行时事件将仅被投递到与实际事件来源对象类在类继承体系中最接近的那个方法;\r\n    2. 如果所基于事件来源为变量数组,则需要针对数组成员分别手动挂接事件.\r\n";
    // The star set while filling the tree is reused here instead of searching the target again.
    if (item.text.size() >= 2 && item.text.compare(item.text.size() - 2, 2, u" *") == 0) text += u"\r\n提示: 该方法已经存在\r\n";
    return text;
}

bool CMethodAdderForm::IsAddRemark() const { return m_history.method_adder_add_remark != 0; }

void CMethodAdderForm::OnAddRemarkClicked(bool checked) { m_history.method_adder_add_remark = checked ? 1 : 0; }

bool CMethodAdderForm::AddChosenItem(int index) {
    const MethodAdderItem& item = m_items[index];
    if (item.kind != MethodAdderItem::kMethod || item.parent < 0 || m_items[item.parent].kind != MethodAdderItem::kClass)
        return false;
    // The class comes from the parent row, not from the method: one event can be listed under
    // several classes, and the pair tells which source was meant.
    m_results.emplace_back(item.element, m_items[item.parent].element);
    return true;
}

bool CMethodAdderForm::Add(bool addRemark, EditorFormError& error) {
    OnAddRemarkClicked(addRemark);
    m_remark = addRemark ? 1 : 0;
    // Results of an earlier try are dropped. Checked rows take precedence, and the selected row
    // counts only when no checked row gave a result.
    m_results.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].checked) AddChosenItem(static_cast<int>(i));
    if (m_results.empty() && m_selected >= 0) AddChosenItem(m_selected);
    // Also reached when only a heading is selected, as AddChosenItem refuses it. The remark choice
    // has already been stored by then.
    if (m_results.empty()) return error = {u"没有选择任何事件/虚拟方法定义成员", kIdTree}, false;
    return true;
}
