// The editor window's name look-up at a position: what an event receiver's or an overriding method's
// name refers to across the project's documents, the link in a remark or after a line's "//", the name
// in a cell (resolved by the editing part), the expression a debugger tip shows, and Ctrl+click jumping
// to what was found.
#include <algorithm>

#include "base/name_rules.h"
#include "base/hashed_text.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_row_cells.h"
#include "editor/document/project_doc_data.h"
#include "editor/view/expression_around.h"
#include "editor/view/ne_name_resolution.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/editor_text_helpers.h"
#include "model/name_lookup_result.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"
#include "plugin_api/viewer_owner.h"

namespace {

// The package element of the document the element lies in, or null.
const CPrgElement* PackageOf(const CPrgElement& element) {
    // Only the first top-level element is looked at, and it counts only if its kind is package;
    // documents that begin with something else yield null.
    const CPrgElementGroup& top = element.GetDocument()->GetTopGroup();
    const CPrgElement* first = top.GetCount() ? top.GetAt(0) : nullptr;
    return first && first->GetKind() == kPrgKindPackage ? first : nullptr;
}

// The event definition an event receiver's name names: "<class>_<event>" where the class is that of its
// first parameter; searched in the class's members, then up its base classes.
CPrgElement* FindReceivedEvent(const CPrgElement& receiver, const CPrgDocDataGroup& group) {
    const CPrgElementGroup* parameters = receiver.GetChildGroupIfAny(0);
    const CPrgElement* first = parameters && parameters->GetCount() ? parameters->GetAt(0) : nullptr;
    // Without a typed first parameter there is no class to take the event from, so the receiver's
    // name cannot be resolved, however it is spelled.
    if (!first || first->HasNoDataType()) return nullptr;
    CPrgElement* source = group.FindClassByTypeText(PackageOf(receiver), first->GetDataTypeText(), false, nullptr, true);
    if (!source) return nullptr;
    const std::u16string_view name = receiver.GetName(), prefix = source->GetName();
    // For a class Button and the receiver Button_Click, the prefix has 6 characters, the
    // underscore is at index 6 and the event name starts at 7. Button_ alone is refused by the
    // length test, which also keeps name[prefix.size()] in range.
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != u'_')
        return nullptr;
    const WCHAR* event = receiver.GetName() + prefix.size() + 1;
    const std::uint32_t hash = HashWideText(event);
    CMPtrArray chain;
    // The class itself comes before its bases, so an event defined again in a derived class wins
    // over the inherited one.
    for (CPrgElement* cls = source; cls; cls = group.ResolveBaseClass(cls, chain))
        if (const CPrgElementGroup* members = cls->GetChildGroupIfAny(1))
            if (CPrgElement* found = members->FindEventByName(event, hash)) return found;
    return nullptr;
}

// The overridable method of the base classes that a virtual method overrides: same name, same number
// of parameters, "@虚拟方法" value 0.
CPrgElement* FindOverriddenMethod(const CPrgElement& method, const CPrgDocDataGroup& group) {
    CPrgElement* owner = method.GetOwnerClass();
    if (!owner) return nullptr;
    CMPtrArray chain;  // the classes passed, against cycles
    const std::int64_t parameters = method.GetChildGroupCount(0);
    // Starts at the owner's base class, not the owner, so the method cannot find itself. The
    // nearest suitable base class wins.
    for (CPrgElement* cls = group.ResolveBaseClass(owner, chain); cls; cls = group.ResolveBaseClass(cls, chain)) {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* e = members->GetAt(i);
            // A method of the same name whose virtual value is not 0 is passed over and the climb
            // goes on, so the result is the overridable definition rather than another override on
            // the way.
            if (e->GetKind() == kPrgKindMethod && e->HasName(method.GetName(), method.GetNameHash()) &&
                e->GetChildGroupCount(0) == parameters && e->GetVirtualMethodIndex() == 0)
                return e;
        }
    }
    return nullptr;
}

}  // namespace

// Event receivers are looked up by their name's class prefix, other methods through the base
// classes. A method that is neither a receiver nor virtual (index -1) refers to nothing elsewhere
// and fails at once.
bool CNEPrgViewerWnd::LookUpMethodDefinition(CPrgElement& method, NameLookupResult& result) {
    const bool receiver = method.GetMethodType() == kPrgMethodEventReceiver;
    if (!receiver && method.GetVirtualMethodIndex() == -1) return false;
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    if (!m_owner || !m_owner->GetProjectDocList(&list) || !list) return false;
    CPrgDocDataGroup group;
    CollectProjectDocData(*list, nullptr, group);
    CPrgElement* found = receiver ? FindReceivedEvent(method, group) : FindOverriddenMethod(method, group);
    const bool set = found && result.SetElementInGroup(found, 0, list, group);
    // Released only after the result has been filled, because both the search and
    // SetElementInGroup work with the list and the documents collected from it. Any early return
    // added above must release it too.
    list->Release();
    return set;
}

// The cell's column decides what is tried: attribute names and method names return their own
// answer at once, then a link under the position is tried, and last the name in an expression. A
// link therefore wins over a name at the same place.
bool CNEPrgViewerWnd::LookUpNameAt(const ElementRowPos& rowPos, const RowPos& position, NameLookupResult& result,
                                   bool inCall) {
    result.Reset();
    if (!rowPos.element || rowPos.rowKind < kRowReturnValue) return false;
    CPrgElement& element = *rowPos.element;
    std::vector<NERowCell> cells;
    BuildRowCells(rowPos, cells, m_data.GetKind(), -1, false, nullptr);
    if (position.cell < 0 || position.cell >= std::int64_t(cells.size())) return false;
    const NERowCell& cell = cells[std::size_t(position.cell)];
    const bool lineRow = rowPos.rowKind >= kRowComment;
    if (!lineRow && rowPos.rowKind >= kRowFirstData) {
        if (cell.columnKind == kColumnAttributeName) {
            if (rowPos.subRow >= element.GetShownAttributeCount()) return false;
            const WCHAR* name = element.GetAttributeAt(rowPos.subRow)->GetName();
            CWString text(name);
            bool path = false;
            // A name without a leading @ is treated as a dotted path, cut at the first dot at or
            // after the position. In a.bc.d at character 3, the dot at index 4 gives a.bc with
            // path set; at character 5 no dot follows, so the whole name is looked up.
            if (name[0] != u'@') {
                const std::u16string_view all(name);
                const std::size_t dot = all.find(u'.', std::size_t(std::max<std::int64_t>(0, position.character)));
                if (dot != std::u16string_view::npos) {
                    text.AssignN(name, std::int64_t(dot));
                    path = true;
                }
            }
            return ResolveNameInProject(element, text.GetText(), result, path);
        }
        if (cell.columnKind == kColumnName && element.GetKind() == kPrgKindMethod)
            return LookUpMethodDefinition(element, result);
    }
    const WCHAR* text = cell.textSource < 0 ? cell.text.GetText() : nullptr;
    const std::int64_t length = text ? cell.text.GetLength() : 0;
    if (length == 0) return false;
    // A position past the end means the last character, so pointing right of the text still hits
    // its last name. The empty text was refused above, which keeps length - 1 from being negative.
    const std::int64_t at = std::clamp<std::int64_t>(position.character, 0, length - 1);
    const bool statement = lineRow && element.GetKind() == kPrgKindStatement;
    const bool codeLine = statement || (lineRow && element.GetKind() == kPrgKindTextLine && element.IsEmbeddedCodeLine());
    const bool remarkCell = cell.columnKind == kColumnRemark || cell.columnKind == kColumnReturnRemark;
    if (remarkCell || lineRow) {
        // In a line of code, links count only from the start of its remark on; a negative start
        // means there is no remark and skips the link test. Remark cells and other lines are
        // searched from their beginning.
        const std::int64_t from = codeLine ? FindLineRemarkStart(text, length) : 0;
        CMMem url;
        if (from >= 0 && at >= from && GetUrlAtPosition(text + from, text + length, text + at, &url)) {
            result.value = kLookupLink;
            result.qualifiedText.Append(url.GetBlock(), url.GetSize());
            return true;
        }
    }
    const bool nameCell = cell.columnKind == kColumnDataType || cell.columnKind == kColumnInitialValue ||
                          cell.columnKind == 3 || cell.columnKind == kColumnAttributeValue;
    // Statement lines may hold a name in any cell, data rows only in the columns listed above.
    // Other lines could offer nothing but a link, and that has been tried.
    if (!statement && (lineRow || !nameCell)) return false;
    if (statement && inCall) return false;  // the call around a position comes with the parameter tips
    return ResolveExpressionName(text, at, element, cell.columnKind, result);
}

bool CNEPrgViewerWnd::LookUpNameAtPosition(const RowPos& position, NameLookupResult& result) {
    ElementRowPos rowPos;
    if (!m_data.FindRow(position.row, rowPos)) {
        result.Reset();
        return false;
    }
    return LookUpNameAt(rowPos, position, result, false);
}

// The data rows listed give the whole name of the element, and only from the name column. A
// statement gives just the expression around the character. Out is emptied first, so text from an
// earlier call cannot remain after a failure.
bool CNEPrgViewerWnd::GetTipExpressionText(const ElementRowPos& rowPos, const RowPos& position, CWString& out) {
    out.Free();
    if (!rowPos.element) return false;
    std::vector<NERowCell> cells;
    BuildRowCells(rowPos, cells, m_data.GetKind(), -1, false, nullptr);
    if (position.cell < 0 || position.cell >= std::int64_t(cells.size())) return false;
    const NERowCell& cell = cells[std::size_t(position.cell)];
    if (cell.textSource >= 0) return false;
    switch (rowPos.rowKind) {
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
            if (cell.columnKind != kColumnName) return false;
            out.Assign(cell.text.GetText());
            return out.GetLength() > 0;
        case kRowStatement:
            return GetExpressionAround(cell.text.GetText(), cell.text.GetLength(), position.character, out);
        default: return false;
    }
}

bool CNEPrgViewerWnd::GetExpressionTipAt(const ElementRowPos& rowPos, const RowPos& position, CWString& out) {
    out.Free();
    const CProjectTypeRecord* type = m_owner ? m_owner->GetProjectTypeInfo() : nullptr;
    const CExpTipGetterSortArray& getters = NEPlugin().GetExpressionTipGetters();
    // Checked before any cells are built, so that a project without a library, or no registered
    // getter, costs almost nothing on each call.
    if (!type || !type->libraryId || getters.GetCount() == 0) return false;
    CWString expression;
    if (!GetTipExpressionText(rowPos, position, expression)) return false;
    // Getters are asked in array order and the first non-empty text wins. One whose plugin name
    // fails the version comparison with the project's library is not asked at all.
    for (std::int64_t i = 0; i < getters.GetCount(); ++i) {
        IExpressionTipGetter* getter = getters.GetAt(i);
        if (!IsNewerOrSameVersionName(getter->GetPluginId(), type->libraryId)) continue;
        getter->GetExpressionTip(expression.GetText(), out);
        if (out.GetLength() > 0) return true;
    }
    out.Free();
    return false;
}

void CNEPrgViewerWnd::JumpToNameAt(const RowPos& at, const WCHAR* name) {
    NameLookupResult result;
    NameLookupResult::Init(&result);
    // Only an element in this window's own document can be revealed here. A link, or a definition
    // found in another document, ends in the message below just like a failed search.
    const bool found = LookUpNameAtPosition(at, result) && result.value == kLookupElement &&
                       result.docData == &m_data && RevealElement(result.foundElement, 0, 0, 0, 2, true, true, 0);
    // Freed only after RevealElement has used foundElement, and on the failing path as well, so
    // each Init has its Free.
    NameLookupResult::Free(&result);
    if (found) return;
    CWString text;
    ShowStateText(text.Format(u"\a不能跳转到指定位置所处名称\"%s\"的定义位置", name).GetText());
}

const CPrgAttrDef* CNEPrgViewerWnd::GetProjectAttributeTable() const {
    const CProjectTypeRecord* type = m_owner ? m_owner->GetProjectTypeInfo() : nullptr;
    // The cast relies on slot 3 of the type record holding the attribute table. Null is returned
    // when there is no owner or no type record, and callers pass that on as it is.
    return type ? static_cast<const CPrgAttrDef*>(type->data[3]) : nullptr;
}

const CPrgAttrDef* CNEPrgViewerWnd::FindAttributeDescription(const CPrgElement& element, const WCHAR* name) const {
    // The leading :: is needed: inside the class the plain name finds this two-argument member and
    // hides the free function.
    return ::FindAttributeDescription(GetProjectAttributeTable(), element, name);
}

bool CNEPrgViewerWnd::ResolveNameInProject(CPrgElement& element, const WCHAR* text, NameLookupResult& result,
                                           bool getter) {
    result.Reset();
    // Without the project's list only attribute names can resolve.
    CProjectInstanceInfoSimpleImpl* list = nullptr;
    // A failed call resets the pointer, so the tests below see one clear state and Release is not
    // called on a list that was not obtained.
    if (m_owner && !m_owner->GetProjectDocList(&list)) list = nullptr;
    CPrgDocDataGroup group;
    if (list) CollectProjectDocData(*list, nullptr, group);
    // Runs with an empty group when there is no list. The list is held until the resolution is
    // done, since both it and the group collected from it are in use here.
    const bool found = ResolveNameText(group, list, GetProjectAttributeTable(), element, text, result, getter);
    if (list) list->Release();
    return found;
}

