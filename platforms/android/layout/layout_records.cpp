// BuildLayoutRecords: layouts of the window class by qualifier, a control per member in every layout,
// parents linked by the stored ids, then every value checked.
#include "platforms/android/layout/layout_records.h"

#include <algorithm>
#include <unordered_map>

#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_qualifiers.h"
#include "platforms/android/layout/design_value_text.h"
#include "platforms/android/platform_attribute_records.h"

namespace {

// Builds the control trees of a window class, one tree for each layout qualifier the class
// carries. BuildLayoutRecords collects the window's layout texts, creates a layout for each, and
// puts a control for every member into every layout as a flat list. LinkParents then turns each
// list into a tree by the stored ids, and CheckControl walks the tree and removes values the
// settings do not accept. Housekeeping keys such as ctrl_id are taken out of the tables before
// that check, which would otherwise look them up as design attributes. Apart from the opening
// class check, problems are reported and the build goes on.
constexpr char16_t kLayoutAttribute[] = u"@安卓.窗口.布局";
// sizeof counts the terminating zero, hence the 1 taken off: the name is 9 units long.
constexpr std::size_t kLayoutAttributeLength = sizeof(kLayoutAttribute) / sizeof(char16_t) - 1;

std::u16string Lowered(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// The index of the qualifier in the sorted set, or where it belongs (*found false).
std::size_t FindQualifier(const std::vector<std::u16string>& qualifiers, const std::u16string& qualifier, bool* found) {
    // The set must be sorted by lowered text, which CollectQualifiedLayouts ensures by inserting
    // at the index returned here. Stored entries keep their own case and are lowered only for
    // comparing.
    const std::u16string key = Lowered(qualifier);
    const auto at = std::lower_bound(qualifiers.begin(), qualifiers.end(), key,
                                     [](const std::u16string& a, const std::u16string& b) { return Lowered(a) < b; });
    *found = at != qualifiers.end() && Lowered(*at) == key;
    return static_cast<std::size_t>(at - qualifiers.begin());
}

// Takes the key out of the table; its decimal value, 0 when absent or not a number.
std::int64_t TakeNumber(CTextPropertyTable& table, const WCHAR* key) {
    // value belongs to the table, so it is read before the key is removed. The key goes even when
    // its text is no number, or CheckControl would meet it later.
    const WCHAR* value = table.GetValue(key, nullptr);
    std::int64_t number = 0;
    if (value && !ReadDesignInteger(value, &number)) number = 0;
    if (value) table.Remove(key);
    return number;
}

void ParseLayoutText(CAndroidWinControl& control, const std::u16string& text, const std::u16string& layoutName,
                     IMessageOuter* sink) {
    if (text.empty() || control.values.LoadFromText(text.c_str())) return;
    // A failed load may have left some rows behind; clearing them makes the control start without
    // values instead of with part of them.
    control.values.GetStore()->RemoveAll();
    OutputCatalogueMessage(sink, control.element, kPaMsgLayoutTableParseFailed, layoutName.c_str(), text.c_str());
}

// Follows parent links upwards. LinkParents uses it to refuse a link that would close a circle.
bool IsDescendantOrSelf(const CAndroidWinControl* candidate, const CAndroidWinControl* control) {
    for (; candidate; candidate = candidate->parent)
        if (candidate == control) return true;
    return false;
}

// The top-level controls of the layout with a non-zero id, by id; repeats reported and their id cleared.
std::unordered_map<std::int64_t, CAndroidWinControl*> CollectIds(CAndroidWinLayout& layout, IMessageOuter* sink) {
    std::unordered_map<std::int64_t, CAndroidWinControl*> ids;
    const std::u16string name = layout.GetDisplayName();
    for (auto& child : layout.children) {
        if (child->controlKey == 0) continue;
        // emplace leaves an existing entry alone, so the first control keeps the id and links by
        // that id lead to it.
        const auto [at, added] = ids.emplace(child->controlKey, child.get());
        if (added) continue;
        OutputCatalogueMessage(sink, child->element, kPaMsgLayoutIdRepeated, name.c_str(), child->controlKey);
        OutputCatalogueMessage(sink, at->second->element, kPaMsgLayoutIdOtherPlace, name.c_str(), child->controlKey);
        // Cleared only after both messages, which print the id.
        child->controlKey = 0;
    }
    return ids;
}

void LinkParents(CAndroidWinLayout& layout, IMessageOuter* sink) {
    const std::unordered_map<std::int64_t, CAndroidWinControl*> ids = CollectIds(layout, sink);
    const std::u16string name = layout.GetDisplayName();
    std::vector<CAndroidWinControl*> topLevel;
    // The loop below takes entries out of layout.children, so it runs over this copy of the
    // pointers. The controls stay at their addresses when their unique_ptrs move.
    for (auto& child : layout.children) topLevel.push_back(child.get());
    for (CAndroidWinControl* control : topLevel) {
        const std::int64_t parentId = TakeNumber(control->values, u"parent_id");
        if (parentId == 0) continue;
        const auto found = ids.find(parentId);
        if (found == ids.end()) {
            OutputCatalogueMessage(sink, control->element, kPaMsgLayoutParentIdMissing, name.c_str(), parentId);
            continue;
        }
        CAndroidWinControl* parent = found->second;
        // If A names B as parent and B names A, A moves below B first. At B's turn the walk from A
        // reaches B, so B is reported and stays at the top level.
        if (IsDescendantOrSelf(parent, control)) {
            OutputCatalogueMessage(sink, control->element, kPaMsgLayoutParentIsDescendant, name.c_str(), parentId,
                                   parent->name.c_str());
            continue;
        }
        // Like the other refusals, this leaves the control in layout.children, where it becomes a
        // direct child of the layout.
        if (!parent->setting || !parent->setting->IsContainer()) {
            OutputCatalogueMessage(sink, control->element, kPaMsgLayoutParentNotContainer, name.c_str(), parentId,
                                   parent->name.c_str());
            continue;
        }
        // The control is still in this list, as a control leaves it only in its own turn.
        auto at = std::find_if(layout.children.begin(), layout.children.end(),
                               [control](const auto& entry) { return entry.get() == control; });
        // Ownership is taken out before the erase, which would otherwise destroy the control.
        std::unique_ptr<CAndroidWinControl> moved = std::move(*at);
        layout.children.erase(at);
        moved->parent = parent;
        InsertControlByOrder(parent->children, std::move(moved));
    }
}

void CheckControl(CAndroidWinControl& control, const std::u16string& layoutName, IMessageOuter* sink) {
    CTableStore* store = control.values.GetStore();
    // Runs backwards so that RemoveAt does not shift the rows still to be visited.
    for (std::int64_t i = store->GetCount() - 1; i >= 0; --i) {
        const std::u16string key = store->GetKeyAt(i);
        // Keys that start with "@" are kept without being looked up or checked.
        if (!key.empty() && key[0] == u'@') continue;
        const CWinControlDesignAttr* attribute = FindDesignAttr(control, key);
        if (!attribute) {
            OutputCatalogueMessage(sink, control.element, kPaMsgLayoutAttributeMissing, layoutName.c_str(), key.c_str());
            store->RemoveAt(i);
        } else if (!attribute->IsValueValid(store->GetValueAt(i))) {
            OutputCatalogueMessage(sink, control.element, kPaMsgLayoutValueInvalid, layoutName.c_str(), key.c_str(),
                                   store->GetValueAt(i));
            store->RemoveAt(i);
        } else if (attribute->flags & kAttrDiscard) {
            // The value is valid, but its attribute is marked to be discarded, so the row goes
            // without a message.
            store->RemoveAt(i);
        }
    }
    // LinkParents already refuses parents that are no containers, so this mainly concerns the
    // layout itself, whose children need no parent_id. The children are reported but kept.
    if (!control.children.empty() && (!control.setting || !control.setting->IsContainer()))
        OutputCatalogueMessage(sink, control.element, kPaMsgChildrenInNonContainer, layoutName.c_str(),
                               control.name.c_str(), control.setting ? control.setting->GetClassName() : u"");
    for (auto& child : control.children) CheckControl(*child, layoutName, sink);
}

// Reports just the first problem. The null tests come first because the later ones read
// frameLayout.
bool CheckLayoutClasses(CPrgElement* windowClass, const CWinControlSetting* linearLayout,
                        const CWinControlSetting* frameLayout, IMessageOuter* sink) {
    int message = 0;
    if (!linearLayout)
        message = kPaMsgLinearLayoutMissing;
    else if (!frameLayout)
        message = kPaMsgFrameLayoutMissing;
    else if (!frameLayout->IsContainer())
        message = kPaMsgFrameLayoutNotContainer;
    else if (frameLayout->nativeClass != u"FrameLayout")
        message = kPaMsgParentNotFrameLayout;
    if (message != 0) OutputCatalogueMessage(sink, windowClass, message);
    return message == 0;
}

std::u16string JoinedQualifiers(const QualifiedLayoutTexts& texts, const std::vector<bool>& used) {
    std::u16string joined;
    for (std::size_t i = 0; i < texts.qualifiers.size(); ++i) {
        // Entries that were added without an attribute behind them are left out, so nobody is told
        // about a layout they did not write.
        if (!texts.given[i] || used[i]) continue;
        if (!joined.empty()) joined += u", ";
        joined += texts.qualifiers[i].empty() ? u"<默认布局>" : texts.qualifiers[i];
    }
    return joined;
}

}  // namespace

void InsertControlByOrder(std::vector<std::unique_ptr<CAndroidWinControl>>& list,
                          std::unique_ptr<CAndroidWinControl> control) {
    // upper_bound puts the control after those of equal order: with orders 0, 0, 5 a new 0 goes to
    // index 2. So controls without an order keep the order they were inserted in.
    const auto at = std::upper_bound(list.begin(), list.end(), control->order,
                                     [](std::int64_t order, const auto& entry) { return order < entry->order; });
    list.insert(at, std::move(control));
}

// qualifiers, texts and given run in parallel, one entry per layout at the same index. The result
// is at least 1, as the default layout is added when no attribute gives it.
std::int64_t CollectQualifiedLayouts(CPrgElement* element, QualifiedLayoutTexts& out, IMessageOuter* sink) {
    out = {};
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        const std::u16string name = attribute->GetName();
        // After the fixed name there must be nothing or a point, so a longer attribute name that
        // merely begins alike is kept among the others.
        const bool layout = name.compare(0, kLayoutAttributeLength, kLayoutAttribute) == 0 &&
                            (name.size() == kLayoutAttributeLength || name[kLayoutAttributeLength] == u'.');
        if (!layout) {
            // A flat list: each name is followed directly by its value.
            out.otherAttributes.push_back(name);
            out.otherAttributes.push_back(attribute->GetValue());
            continue;
        }
        std::u16string qualifier;
        if (name.size() > kLayoutAttributeLength) {
            CQualifierParts parts;
            const std::u16string bad = ParseQualifierText(parts, name.substr(kLayoutAttributeLength + 1));
            if (!bad.empty()) {
                OutputCatalogueMessage(sink, element, kPaMsgLayoutQualifierInvalid, name.c_str(), bad.c_str());
                continue;
            }
            // The composed form is stored instead of the written one, so window and member
            // qualifiers are compared in the same form.
            qualifier = parts.Compose();
        }
        bool found = false;
        const std::size_t at = FindQualifier(out.qualifiers, qualifier, &found);
        // The first text for a qualifier stays; a repeat is reported and dropped, even if it
        // differs only in letter case.
        if (found) {
            OutputCatalogueMessage(sink, element, kPaMsgLayoutQualifierRepeated, qualifier.c_str());
            continue;
        }
        out.qualifiers.insert(out.qualifiers.begin() + at, qualifier);
        out.texts.insert(out.texts.begin() + at, DecodedValueText(attribute->GetValue()));
        out.given.insert(out.given.begin() + at, true);
    }
    bool found = false;
    const std::size_t at = FindQualifier(out.qualifiers, u"", &found);
    if (!found) {
        out.qualifiers.insert(out.qualifiers.begin() + at, u"");
        out.texts.insert(out.texts.begin() + at, u"");
        // given is false because no attribute stands behind this entry; JoinedQualifiers relies on
        // that.
        out.given.insert(out.given.begin() + at, false);
    }
    return static_cast<std::int64_t>(out.qualifiers.size());
}

// Returns false only when the LinearLayout or FrameLayout setting fails its check, before anything
// is added to the group. Faulty texts, ids or values are reported and still give true.
bool BuildLayoutRecords(CAndroidWinLayoutGroup& group, CPrgElement* windowClass, const CWinControlSetting* linearLayout,
                        const CWinControlSetting* frameLayout, const std::vector<LayoutMemberPair>& members,
                        IMessageOuter* sink) {
    if (!CheckLayoutClasses(windowClass, linearLayout, frameLayout, sink)) return false;
    QualifiedLayoutTexts windowTexts;
    CollectQualifiedLayouts(windowClass, windowTexts, sink);
    for (std::size_t i = 0; i < windowTexts.qualifiers.size(); ++i) {
        auto layout = std::make_unique<CAndroidWinLayout>();
        layout->SetQualifier(windowTexts.qualifiers[i]);
        // The layout lives on the heap, so this pointer to itself survives the move into the
        // group.
        layout->layout = layout.get();
        layout->containerSetting = frameLayout;
        layout->setting = linearLayout;
        layout->flags = windowClass->IsPublic() ? CAndroidWinControl::kFlagPublic : 0;
        layout->SetName(windowClass->GetName());
        layout->element = windowClass;
        layout->otherAttributes = windowTexts.otherAttributes;
        ParseLayoutText(*layout, windowTexts.texts[i], layout->GetDisplayName(), sink);
        layout->controlKey = TakeNumber(layout->values, u"ctrl_id");
        // A layout has no parent or position among siblings; both keys are taken out only so that
        // the check does not report them.
        TakeNumber(layout->values, u"parent_id");
        TakeNumber(layout->values, u"ctrl_order");
        // The default layout goes to the front, the others follow in sorted order.
        if (layout->qualifier.empty())
            group.layouts.insert(group.layouts.begin(), std::move(layout));
        else
            group.layouts.push_back(std::move(layout));
    }
    for (const LayoutMemberPair& pair : members) {
        QualifiedLayoutTexts memberTexts;
        CollectQualifiedLayouts(pair.member, memberTexts, sink);
        std::vector<bool> used(memberTexts.qualifiers.size(), false);
        for (auto& layout : group.layouts) {
            auto control = std::make_unique<CAndroidWinControl>();
            control->flags = pair.member->IsPublic() ? CAndroidWinControl::kFlagPublic : 0;
            control->SetName(pair.member->GetName());
            control->element = pair.member;
            control->setting = pair.setting;
            control->layout = layout.get();
            control->otherAttributes = memberTexts.otherAttributes;
            bool found = false;
            // Only the same qualifier counts, with no fall-back to the member's default text. If
            // the window has a default and one more layout and the member has just default text,
            // its control in the other layout has no values, id 0 and order 0.
            const std::size_t at = FindQualifier(memberTexts.qualifiers, layout->qualifier, &found);
            if (found) {
                used[at] = true;
                ParseLayoutText(*control, memberTexts.texts[at], layout->GetDisplayName(), sink);
            }
            control->controlKey = TakeNumber(control->values, u"ctrl_id");
            // Must be read before the insertion below, which sorts by it. parent_id stays in the
            // table for LinkParents.
            control->order = TakeNumber(control->values, u"ctrl_order");
            control->parent = nullptr;
            InsertControlByOrder(layout->children, std::move(control));
        }
        // Names the texts the member gives for qualifiers the window class does not have; no
        // control has used them.
        const std::u16string missing = JoinedQualifiers(memberTexts, used);
        if (!missing.empty())
            OutputCatalogueMessage(sink, pair.member, kPaMsgComponentLayoutsIgnored, windowClass->GetName(),
                                   missing.c_str());
    }
    for (auto& layout : group.layouts) {
        LinkParents(*layout, sink);
        // What LinkParents left at the top level belongs to the layout itself; controls it moved
        // already have their parent and are no longer in this list.
        for (auto& child : layout->children) child->parent = layout.get();
        CheckControl(*layout, layout->GetDisplayName(), sink);
    }
    return true;
}
