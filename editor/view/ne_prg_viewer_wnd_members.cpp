// The editor window's member popups: the class glyph's list of event receivers and overrides, the
// category glyph's list of method categories, the platform plug-ins' member list (INEDocViewer slot
// 11), and taking a completion chosen in the IDE's list.
#include <memory>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/project_doc_data.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_class_members.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/doc_undo_log.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"
#include "ui/choose_items.h"

namespace {

// The method categories of the category list and the method type each sets.
struct MethodCategory {
    const WCHAR* text;
    int methodType;
};
// The chosen item carries methodType rather than its index, so these entries can be reordered
// without touching OnMethodCategoryChosen.
constexpr MethodCategory kMethodCategories[] = {
    {u"通常", kPrgMethodTypeNone},         {u"属性读", kPrgMethodPropertyGetter},
    {u"属性写", kPrgMethodPropertySetter}, {u"定义事件", kPrgMethodEventDefinition},
    {u"接收事件", kPrgMethodEventReceiver},
};

// List kinds (show flags) of the IDE's list window for the two popups.
constexpr std::uint32_t kEventListKind = 14;
constexpr std::uint32_t kCategoryListKind = 4;

// The class and type text a glyph's list is made for: a class itself, or a variable's enclosing class
// with the variable's type.
bool MemberListSubject(CPrgElement& element, CPrgElement*& cls, const WCHAR*& typeText) {
    // A class leaves typeText null, and OnEventHandlerChosen likewise passes no object name for
    // one. A variable with no enclosing class yields false, so it gets no list.
    if (element.GetKind() == kPrgKindClass) {
        cls = &element;
        typeText = nullptr;
        return true;
    }
    if (element.GetKind() != kPrgKindVariable) return false;
    cls = element.GetOwnerClass();
    typeText = element.GetDataTypeText();
    return cls != nullptr;
}

using ChoiceListener = CMethodEventListener3<CNEPrgViewerWnd, const WCHAR*, std::uint64_t, std::uint64_t>;

}  // namespace

// The project's documents as a group; null without the owner's list.
CPrgDocDataGroup* CNEPrgViewerWnd::MakeProjectGroup() {
    // The caller owns the returned group and has to delete it. Null covers a missing owner, a
    // failed request and a request that succeeds without giving a list.
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    if (!m_owner || !m_owner->GetProjectDocList(&list) || !list) return nullptr;
    auto* group = new CPrgDocDataGroup;
    CollectProjectDocData(*list, nullptr, *group);
    list->Release();  // the group holds the documents' data
    return group;
}

// A non-null document costs the building of a whole project group for a single lookup. The result
// is 0 for a null document, for a missing project list and for a document the group doesn't hold.
std::int64_t CNEPrgViewerWnd::GetHostNumberOfDocument(const CPrgDocData* document) {
    const std::unique_ptr<CPrgDocDataGroup> group(document ? MakeProjectGroup() : nullptr);
    const CPrgDocDataGroupEntry* entry = group ? group->FindEntryByDocData(document) : nullptr;
    return entry ? std::int64_t(entry->docWord) : 0;
}

const NEMemberEntry* CNEPrgViewerWnd::ListClassMembers(CPrgElement* cls, const WCHAR* typeText, CMMem& entries,
                                                       std::int64_t* count, CPrgDocDataGroup** group) {
    // All outputs are reset before the first exit, so a null result comes with an empty block, a
    // count of 0 and a null group.
    entries.Free();
    if (count) *count = 0;
    if (group) *group = nullptr;
    CPrgDocDataGroup* made = cls ? MakeProjectGroup() : nullptr;
    if (!made) return nullptr;
    // The leading :: selects the free function; without it the name would resolve to this member.
    const std::vector<NEMemberEntry> found = ::ListClassMembers(*made, cls, typeText);
    if (found.empty()) {
        delete made;
        return nullptr;
    }
    entries.Append(found.data(), std::int64_t(found.size() * sizeof(NEMemberEntry)));
    if (count) *count = std::int64_t(found.size());
    // Ownership of the group passes to a caller that asked for it; otherwise the group is deleted
    // before returning.
    if (group) *group = made;
    else delete made;
    // The pointer leads into the caller's own block, so it holds until entries is changed, freed
    // or destroyed.
    return reinterpret_cast<const NEMemberEntry*>(entries.GetBlock());
}

// Serves both to fill the popup and to resolve the choice, so that an index counts through the
// same kind of list in both. The group is handed back because it holds the documents' data, and
// the caller keeps it while it uses the entries.
std::vector<NEMemberEntry> CNEPrgViewerWnd::CollectMemberEntries(CPrgElement& element, std::unique_ptr<CPrgDocDataGroup>& group) {
    CPrgElement* cls = nullptr;
    const WCHAR* typeText = nullptr;
    group.reset(MemberListSubject(element, cls, typeText) ? MakeProjectGroup() : nullptr);
    return group ? ::ListClassMembers(*group, cls, typeText) : std::vector<NEMemberEntry>();
}

void CNEPrgViewerWnd::ShowEventHandlerList(CPrgElement& element, const UiRect& cellRect) {
    if (m_data.IsReadOnly() || !m_host) return;
    CComTipListWindow* list = GetTipList();
    if (!list) return;
    std::unique_ptr<CPrgDocDataGroup> group;
    const std::vector<NEMemberEntry> entries = CollectMemberEntries(element, group);
    if (entries.empty()) {
        ShowStateText(u"\a未找到任何有效的事件定义方法和可覆盖虚拟方法");
        return;
    }
    // Sized up front so that the buffers don't move while the items are made from them.
    std::vector<CWString> texts(entries.size());
    std::vector<CChooseItem> items;
    for (std::size_t i = 0; i < entries.size(); ++i)
        items.push_back(CChooseItem{FormatMemberEntryText(entries[i], texts[i]), 0, -1, 0, std::uint64_t(i)});
    auto* listener = ChoiceListener::Create(this, &CNEPrgViewerWnd::OnEventHandlerChosen, 0);
    if (!listener) return;
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    // The cell is given in client coordinates and the anchor in screen ones: with the client
    // origin at (100, 200), a cell corner at (30, 40) becomes (130, 240).
    const RECT anchor{origin.x + cellRect.left, origin.y + cellRect.top, origin.x + cellRect.right, origin.y + cellRect.bottom};
    // The element travels as an id, not a pointer, because the choice arrives in a later callback,
    // by which time the element may have been deleted. The parameter tip is hidden only if the
    // list did open.
    if (list->ShowList(&anchor, nullptr, items.data(), std::int64_t(items.size()), kEventListKind, listener,
                       element.GetId(), nullptr))
        HideParamTip();
}

void CNEPrgViewerWnd::OnEventHandlerChosen(const WCHAR*, std::uint64_t index, std::uint64_t elementId, std::uint64_t) {
    CPrgElement* element = m_data.FindElementById(elementId);
    if (!element) return;
    std::unique_ptr<CPrgDocDataGroup> group;
    // The entries are collected again instead of being stored with the popup. The bounds check
    // covers a project that now yields fewer of them.
    const std::vector<NEMemberEntry> entries = CollectMemberEntries(*element, group);
    if (index >= entries.size()) return;
    const NEMemberEntry& chosen = entries[std::size_t(index)];
    CPrgElement* cls = element->GetKind() == kPrgKindClass ? element : element->GetOwnerClass();
    const WCHAR* object = element->GetKind() == kPrgKindClass ? nullptr : element->GetName();
    // The class is tested first, so no edit is begun without one. From here on, StartEdit and
    // FinishEdit bracket the insertion.
    if (!cls || !BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    const int option = GetNEHistorySetting().method_adder_add_remark;
    // An overridable member goes into the class by itself, while an event also needs its declaring
    // class and, for a variable, the variable's name as the object.
    if (chosen.flags & kMemberOverridable) AddMemberElement(chosen.member, cls, option, false, true);
    else AddEventHandlerElement(object, chosen.declaringClass, chosen.member, cls, option, false, true);
    m_editedRows.known = false;
    FinishEdit(start, false, 2, false);
}

void CNEPrgViewerWnd::ShowMethodKindList(CPrgElement& method) {
    // With no glyph cell to hang the list on, the anchor is a strip at the caret, one pixel wide
    // and as tall as the distance from rowTop to lineBottom.
    ShowMethodCategoryList(method, UiRect{m_caret.x, m_caret.y, m_caret.x + 1,
                                          m_caret.y + std::int32_t(m_caret.lineBottom - m_caret.rowTop)});
}

void CNEPrgViewerWnd::ShowMethodCategoryList(CPrgElement& method, const UiRect& cellRect) {
    if (method.GetKind() != kPrgKindMethod || !m_host) return;
    CComTipListWindow* list = GetTipList();
    if (!list) return;
    std::vector<CChooseItem> items;
    // The method type is widened through a signed 64-bit integer and narrowed the same way in
    // OnMethodCategoryChosen, so even a negative type would come back unchanged.
    for (const MethodCategory& category : kMethodCategories)
        items.push_back(CChooseItem{category.text, 0, -1, 0, std::uint64_t(std::int64_t(category.methodType))});
    auto* listener = ChoiceListener::Create(this, &CNEPrgViewerWnd::OnMethodCategoryChosen, 0);
    if (!listener) return;
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    const RECT anchor{origin.x + cellRect.left, origin.y + cellRect.top, origin.x + cellRect.right, origin.y + cellRect.bottom};
    list->ShowList(&anchor, nullptr, items.data(), std::int64_t(items.size()), kCategoryListKind, listener,
                   method.GetId(), nullptr);
}

void CNEPrgViewerWnd::OnMethodCategoryChosen(const WCHAR*, std::uint64_t type, std::uint64_t methodId, std::uint64_t) {
    CPrgElement* method = m_data.FindElementById(methodId);
    // The id is resolved anew and the kind checked again, since the document may have changed
    // while the list was open.
    if (method && method->GetKind() == kPrgKindMethod) OnMethodKindChosen(*method, int(std::int64_t(type)));
}

void CNEPrgViewerWnd::OnCompletionChosen(const WCHAR* text, std::uint64_t, std::uint64_t row,
                                         std::uint64_t cellAndCharacter) {
    // The last argument packs two numbers, the cell in the upper 32 bits and the character in the
    // lower: 0x0000000200000005 is cell 2, character 5.
    const RowPos at{std::int64_t(row), std::int64_t(cellAndCharacter >> 32), std::int64_t(cellAndCharacter & 0xFFFFFFFFu)};
    const RowPos caret = Caret();
    // The replacement works on the word before the caret, so a choice made for another caret
    // position is dropped rather than applied to the wrong word.
    if (!text || at.row != caret.row || at.cell != caret.cell || at.character != caret.character) return;
    // One undo step with the previous completion or typed insertion when nothing came in between.
    const CDocUndoLog& log = m_data.GetUndoLog();
    // Both the log's mark and the caret have to match what the last insertion left behind. An edit
    // elsewhere changes the first and a mere caret move the second, and either one starts a new
    // undo step.
    const bool merge = m_lastTypingMark.mark >= 0 && m_lastTypingMark.mark == log.GetMark() &&
                       m_lastTypingMark.caret.row == caret.row && m_lastTypingMark.caret.cell == caret.cell &&
                       m_lastTypingMark.caret.character == caret.character;
    if (!BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    ReplaceWordBeforeCaret(text);
    const bool changed = FinishEdit(start, merge, 1, false);
    // Taken after FinishEdit, so that the mark and caret are the ones a directly following
    // completion will compare with.
    if (changed) m_lastTypingMark = TypingMark{log.GetMark(), Caret()};
    MakeTipDue();
    m_moveFlags |= 1u;  // the status bar's description of the caret element is due
}

