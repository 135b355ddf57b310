// The layout code of a window container: the "@视窗.布局" tables of the class and of its control members
// read and checked, the controls ordered parents first, and the code that creates them once the
// container's window exists, with their settings before and after creation and their event hooks.
#include <algorithm>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/prg_element_kind.h"
#include "base/text_property_table.h"
#include "model/compile/compiling_data.h"
#include "model/number_parse.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/runtime_class_tests.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// Works in two stages. CLayoutReader gathers the accepted controls into its own list, resolves
// parent ids to indexes once that list is complete, cuts cycles and copies the items out with each
// parent ahead of its children. GenerateContainerLayout then walks that order and writes the code
// into several sections of the class. A control with a wrong entry is reported and then either
// left out or placed directly on the container, so one bad table does not stop the others.
constexpr int kLayoutAttribute = 18;
// Each default replaces its own dimension when the layout gives none or one that is not positive.
constexpr int kDefaultClientWidth = 600;
constexpr int kDefaultClientHeight = 420;

// One control placed by the layout.
struct CLayoutControlItem {
    CPrgElement* member = nullptr;
    // Above 0 and unique among the accepted controls; parents are looked up by it.
    std::int32_t id = 0;
    // The index counts in the reader's own list, not in the ordered copy, so it must not be used
    // on the latter.
    std::int64_t parent = -1;  // index into the list, -1 for none
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    // Kept within -1 to 99; -1 when the table names no group.
    std::int32_t group = -1;
    std::int32_t parentId = 0;  // 0 for none
};

// The element's layout table, parsed; false (303 reported) when the text does not parse, and an empty
// table for an empty value.
bool ReadLayoutTable(CPWCompiler& compiler, CPrgElement* element, CUniqueTextPropertyTable& table) {
    const CPrgAttribute* attribute = FindPlatformAttribute(element, kLayoutAttribute);
    CWString value;
    if (attribute) element->GetAttributeValueText(attribute->GetName(), attribute->GetNameHash(), value);
    const std::u16string text = TrimmedControls(value.GetText());
    // Returns false without a message: an element with no layout text is simply not laid out,
    // which callers must not treat as an error.
    if (text.empty()) return false;
    if (table.LoadFromText(text.c_str())) return true;
    OutputCatalogueMessage(&compiler, element, kPwMsgLayoutParseFailed, text.c_str());
    return false;
}

// The integers of a comma-separated value; false unless there are exactly count of them.
bool ReadIntegers(const WCHAR* text, std::int64_t count, std::int32_t* out) {
    // On a wrong count the function returns before the copy, so out keeps its former content. With
    // count 4, "10,20,200,30" fills out and "10,20" leaves it untouched.
    CMMem list;
    if (ParseIntListText(text, list) != count) return false;
    const auto* values = reinterpret_cast<const std::int32_t*>(list.GetData());
    std::copy(values, values + count, out);
    return true;
}

// The parser's result is not looked at. The number starts at 0, a value which the id checks of
// ReadMember reject.
std::int64_t ReadInteger(const WCHAR* text) {
    std::int64_t number = 0;
    ParseInt64Text(TrimmedControls(text).c_str(), number, nullptr);
    return number;
}

// A member the layout may place: a single, non-static, non-reference control that is no form.
bool IsPlaceableMember(const CPrgElement* member) {
    return member->GetKind() == kPrgKindVariable && !member->IsStatic() &&
           !(member->GetModifiers() & PRG_MOD_REFERENCE) && IsOfRuntimeClassType(member, kRtWinControl) &&
           !IsOfRuntimeClassType(member, kRtWinForm);
}

// Reads one class in a single call of Read. The indexes in CLayoutControlItem::parent point into
// m_items, so that list must not grow or be reordered once LinkParents has run.
class CLayoutReader {
public:
    CLayoutReader(CPWCompiler& compiler, CPrgElement* cls) : m_compiler(compiler), m_class(cls) {}

    // The layout's controls, parents first; the design client size (0 when not given).
    void Read(std::vector<CLayoutControlItem>& ordered, std::int32_t clientSize[2]) {
        // The class table is read first and only supplies the client size; a class without one can
        // still have controls placed by their own tables.
        ReadClass(clientSize);
        const CPrgElementGroup* members = m_class->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount() && !m_compiler.IsAborted(); ++i)
            if (IsPlaceableMember(members->GetAt(i))) ReadMember(members->GetAt(i));
        // Linking waits until every member is read, because a control may name a parent that is
        // declared after it.
        LinkParents();
        // Must come before the ordering below. AddWithParents would end on a cycle too, but it
        // would put one control ahead of its own parent.
        CutCycles();
        std::vector<bool> taken(m_items.size(), false);
        // Starting from each index in turn keeps declaration order except where a parent has to be
        // moved ahead of its child.
        for (std::size_t i = 0; i < m_items.size(); ++i) AddWithParents(static_cast<std::int64_t>(i), taken, ordered);
    }

private:
    void Report(const CPrgElement* element, int id, std::int32_t number) {
        OutputCatalogueMessage(&m_compiler, const_cast<CPrgElement*>(element), id, static_cast<int>(number));
    }

    void ReadClass(std::int32_t clientSize[2]) {
        CUniqueTextPropertyTable table;
        if (!ReadLayoutTable(m_compiler, m_class, table)) return;
        const WCHAR* size = table.GetValue(u"client_size", nullptr);
        // Only a present but malformed value is reported. Both numbers are then 0, which makes the
        // generator use its default size.
        if (size && !ReadIntegers(size, 2, clientSize)) {
            clientSize[0] = clientSize[1] = 0;
            OutputCatalogueMessage(&m_compiler, m_class, kPwMsgLayoutClientSizeInvalid);
        }
    }

    void ReadMember(CPrgElement* member) {
        // A member without a usable table is not added to m_items and does not get the layout
        // flag.
        CUniqueTextPropertyTable table;
        if (!ReadLayoutTable(m_compiler, member, table)) return;
        CLayoutControlItem item;
        item.member = member;
        const WCHAR* id = table.GetValue(u"id", nullptr);
        if (!id) {
            OutputCatalogueMessage(&m_compiler, member, kPwMsgLayoutIdMissing);
            return;
        }
        item.id = static_cast<std::int32_t>(ReadInteger(id));
        if (item.id <= 0) return Report(member, kPwMsgLayoutIdInvalid, item.id);
        // The first control with an id keeps it. The later one is dropped, and both are reported
        // so that the user finds the two places.
        for (const CLayoutControlItem& other : m_items) {
            if (other.id != item.id) continue;
            Report(member, kPwMsgLayoutIdExists, item.id);
            return Report(other.member, kPwMsgLayoutIdOther, item.id);
        }
        // Without this entry parentId stays 0 and the control sits on the container itself. A
        // written 0 is not the same: it is reported and the control dropped.
        if (const WCHAR* parent = table.GetValue(u"parent_id", nullptr)) {
            item.parentId = static_cast<std::int32_t>(ReadInteger(parent));
            if (item.parentId <= 0) return Report(member, kPwMsgLayoutIdInvalid, item.parentId);
        }
        // A missing position leaves all four numbers 0 and the control is still placed; a
        // malformed one drops the control.
        if (const WCHAR* pos = table.GetValue(u"pos", nullptr)) {
            std::int32_t rect[4];
            if (!ReadIntegers(pos, 4, rect)) {
                OutputCatalogueMessage(&m_compiler, member, kPwMsgLayoutPosInvalid, pos);
                return;
            }
            item.left = rect[0], item.top = rect[1], item.width = rect[2], item.height = rect[3];
        }
        // The clamp runs on the 64-bit number before it is narrowed, so 250 becomes 99 and -5
        // becomes -1 with no message.
        if (const WCHAR* group = table.GetValue(u"group", nullptr))
            item.group = static_cast<std::int32_t>(std::clamp<std::int64_t>(ReadInteger(group), -1, 99));
        m_items.push_back(item);
        // Set after all checks of this method have passed, so a member rejected above is not
        // marked here. The member must have compiling data at this point.
        member->GetCompilingData()->MakeDeclaration().workingWords[0] |= kWinFlagLayoutControl;
    }

    void LinkParents() {
        for (CLayoutControlItem& item : m_items) {
            if (item.parentId == 0) continue;
            // An item may find itself here when its parent_id equals its own id; CutCycles then
            // removes that link.
            const auto found = std::find_if(m_items.begin(), m_items.end(),
                                            [&](const CLayoutControlItem& other) { return other.id == item.parentId; });
            if (found == m_items.end()) {
                Report(item.member, kPwMsgLayoutParentMissing, item.parentId);
                // With parentId back at 0 the control is not lost but becomes a direct child of
                // the container.
                item.parentId = 0;
                continue;
            }
            // Both sides are reported: the control that names the parent, and the member that
            // cannot hold children.
            if (!IsOfRuntimeClassType(found->member, kRtWinContainer)) {
                Report(item.member, kPwMsgLayoutParentNotContainer, item.parentId);
                Report(found->member, kPwMsgLayoutParentPlace, item.parentId);
                item.parentId = 0;
                continue;
            }
            item.parent = found - m_items.begin();
        }
    }

    // A chain of parents that meets an item twice is cut at that item.
    void CutCycles() {
        for (std::size_t start = 0; start < m_items.size(); ++start) {
            // The marks are made anew for each start, since two chains that share a parent are no
            // cycle.
            std::vector<bool> seen(m_items.size(), false);
            for (std::int64_t at = static_cast<std::int64_t>(start); at >= 0; at = m_items[at].parent) {
                if (!seen[at]) {
                    seen[at] = true;
                    continue;
                }
                // With A under B and B under A, the walk from A marks A, then B, and meets A
                // again. A loses its parent and goes directly on the container, while B stays
                // under A.
                OutputCatalogueMessage(&m_compiler, m_items[at].member, kPwMsgLayoutParentCycle);
                m_items[at].parent = -1;
                // Cleared together with the index because the generator looks up the parent by id
                // and would otherwise still write the cut link.
                m_items[at].parentId = 0;
                break;
            }
        }
    }

    void AddWithParents(std::int64_t index, std::vector<bool>& taken, std::vector<CLayoutControlItem>& ordered) {
        if (taken[index]) return;
        // Marked before the recursion, so an item reached again through its parents is not added
        // twice. The recursion goes as deep as the controls are nested.
        taken[index] = true;
        if (m_items[index].parent >= 0) AddWithParents(m_items[index].parent, taken, ordered);
        ordered.push_back(m_items[index]);
    }

    CPWCompiler& m_compiler;
    CPrgElement* m_class;
    std::vector<CLayoutControlItem> m_items;
};

}  // namespace

void CClassGenContext::GenerateContainerLayout() {
    std::vector<CLayoutControlItem> controls;
    std::int32_t clientSize[2] = {0, 0};
    CLayoutReader(m_compiler, m_class).Read(controls, clientSize);
    if (m_compiler.IsAborted()) return;
    // Written even when the class has no layout and no controls. The two dimensions fall back
    // separately: a client size of 800,0 gives 800 by 420.
    EmitCppLinesF(m_declSections[1], m_class,
                  u"\r\nvirtual INT %s () const override  {  return _DPISIZE (%d);  }\r\nvirtual INT %s () const "
                  u"override  {  return _DPISIZE (%d);  }\r\n",
                  u"GetDesignClientWidth", clientSize[0] > 0 ? clientSize[0] : kDefaultClientWidth,
                  u"GetDesignClientHeight", clientSize[1] > 0 ? clientSize[1] : kDefaultClientHeight);
    CGenCodeWriter& hooks = m_defSections[7];
    CGenCodeWriter& created = m_defSections[6];
    // The hooks are generated before anything goes into the creation section, because whether the
    // attach call is written there depends on the hook section having lines.
    HookOwnEvents(hooks);
    for (const CLayoutControlItem& control : controls) {
        if (m_compiler.IsAborted()) return;
        HookMemberEvents(control.member, hooks);
    }
    GenerateAttributeSettings(m_class, m_defSections[2], 0, 1);
    GenerateAttributeSettings(m_class, created, 0, 2);
    // Stands ahead of the creation calls, so in the generated code the hooks are attached before
    // the first control is created.
    if (hooks.GetLineCount() > 0) EmitCppLines(created, m_class, 0, u"_QuarrAttachWinEvents ();");
    // The controls come parents first, so a parent's creation call is already written when a child
    // refers to it.
    for (const CLayoutControlItem& control : controls) {
        GenerateAttributeSettings(control.member, created, 0, 1);
        // The parent is found by id because the stored index belongs to the reader's list, whose
        // order may differ from this one. With parentId 3 the text becomes "&" and the output name
        // of the control with id 3.
        std::u16string parentText = u"this";
        for (const CLayoutControlItem& other : controls)
            if (control.parentId != 0 && other.id == control.parentId) parentText = u"&" + std::u16string(OutNameOf(other.member));
        // Position and size are wrapped in _DPISIZE, id and group are passed as they are. For pos
        // "10,20,200,30", id 5 and no group the arguments are this, the four wrapped numbers, 5
        // and -1.
        EmitCppLinesF(created, control.member,
                      u"%s.%s (%s, _DPISIZE (%d), _DPISIZE (%d), _DPISIZE (%d), _DPISIZE (%d), %d, %d);",
                      OutNameOf(control.member), u"CreateQuarrControl", parentText.c_str(), control.left, control.top,
                      control.width, control.height, control.id, control.group);
        GenerateAttributeSettings(control.member, created, 0, 2);
    }
}
