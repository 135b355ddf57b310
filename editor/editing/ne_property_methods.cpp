// A property inserted into its class from the insert-property dialog: a getter and a setter method of
// the property's name, each logged as one inserted element.
#include <algorithm>

#include "editor/dialogs/insert_property_form.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Always appends at the end, so the order of the calls is the order of the elements. A null type
// text leaves the type as it is, which the body statement uses.
CPrgElement* AppendNamed(CPrgElementGroup& group, int kind, const WCHAR* name, const WCHAR* typeText) {
    CPrgElement* e = group.InsertNewElement(kind, group.GetCount());
    e->SetName(name);
    if (typeText) e->SetDataTypeText(typeText);
    return e;
}

// A field left empty adds no attribute at all, rather than one with an empty value.
void AddAttributeIfGiven(CPrgElement& method, const WCHAR* name, const CWString& value) {
    if (!value.IsEmpty()) method.AddAttribute(name, value.GetText());
}

// A property method at the index: public (and static), its kind and remark, "当前对象" first for a
// static one, the body's one statement from the code text.
CPrgElement* MakePropertyMethod(CPrgElementGroup& members, std::int64_t index, const NewPropertyInfo& info, int type,
                                const CWString& remark, const CWString& code) {
    // The method is inserted here but not logged; the caller adds its attributes and parameters
    // first.
    CPrgElement* method = members.InsertNewElement(kPrgKindMethod, index);
    method->SetName(info.name.GetText());
    method->SetDataTypeText(info.dataType.GetText());
    method->SetModifiers(PRG_MOD_PUBLIC | (info.isStatic ? PRG_MOD_STATIC : 0));
    method->SetMethodType(type);
    method->SetLineText(remark.GetText());
    // The object parameter has to be added before the caller appends the setter's value, so that a
    // static setter takes the object first and the value second.
    if (info.isStatic)
        AppendNamed(*method->GetChildGroup(0), kPrgKindVariable, u"当前对象", info.classElement->GetName());
    if (!code.IsEmpty()) {
        CPrgElement* statement = AppendNamed(*method->GetChildGroup(1), kPrgKindStatement, code.GetText(), nullptr);
        statement->SetMethodType(kPrgStatementLeaf);
    }
    return method;
}

}  // namespace

// Each method is completed before it is logged. The getter comes first and the setter right behind
// it.
void CNEPrgViewerWnd::InsertPropertyMethods(NewPropertyInfo& info) {
    if (!info.classElement || (!info.readable && !info.writable)) return;
    CPrgElementGroup& members = *info.classElement->GetChildGroup(1);
    // The index is forced into the valid range: with 5 members, 9 becomes 5 and -1 becomes 0.
    std::int64_t index = std::clamp<std::int64_t>(info.insertIndex, 0, members.GetCount());
    CPrgElement* last = nullptr;
    // Child groups that stayed empty are released before the logging, so the logged method doesn't
    // have them. The index moves on with each method, which places the setter after the getter.
    const auto logInserted = [&](CPrgElement* method) {
        method->ReleaseEmptyChildGroup(0);
        method->ReleaseEmptyChildGroup(1);
        m_data.LogElementInserted(*method, index++);
        last = method;
    };
    if (info.readable) {
        CPrgElement* getter = MakePropertyMethod(members, index, info, kPrgMethodPropertyGetter, info.readRemark, info.readCode);
        // The embedded mark takes precedence; the other attribute is added only to a getter that
        // isn't embedded and has code.
        if (info.embeddedRead) getter->AddAttribute(u"@嵌入式方法", u"\"\"");
        else if (!info.readCode.IsEmpty()) getter->AddAttribute(u"@禁止流程检查", u"真");
        logInserted(getter);
    }
    if (info.writable) {
        CPrgElement* setter = MakePropertyMethod(members, index, info, kPrgMethodPropertySetter, info.writeRemark, info.writeCode);
        AddAttributeIfGiven(*setter, u"@值细节类型", info.detailWord);
        AddAttributeIfGiven(*setter, u"@附加文本", info.fileFilter);
        AddAttributeIfGiven(*setter, u"@列表选择项", info.choiceList);
        AddAttributeIfGiven(*setter, u"@视窗.设置时机", info.settingTime);
        AppendNamed(*setter->GetChildGroup(0), kPrgKindVariable, u"欲设置属性值", info.dataType.GetText());
        logInserted(setter);
    }
    // Hands back the index behind the last new method: both methods inserted at 3 leave 5, so a
    // next property follows them.
    info.insertIndex = index;
    m_editedRows.known = false;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    // Never null here, since the check at the top demands at least one of the two methods. With
    // both, the setter is revealed.
    RevealElement(last, 0, 0, 0, 2, true, false, -1);
}
