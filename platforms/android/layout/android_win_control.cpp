// The layout records: values with their defaults, the attribute look-up along the setting chains, the
// preparation for the layout writer, copies and the control keys of a group.
#include "platforms/android/layout/android_win_control.h"

#include <unordered_map>

#include "base/hashed_text.h"
#include "plugin_api/control_helper.h"

namespace {

// The settings limit a chain walk, so that a cycle of base settings cannot hold it.
constexpr int kMaxChainLength = 256;

// Walks from the given setting towards its bases, so the first match hides an attribute of the
// same name further down the chain. An attribute without a kind bit is passed over and the search
// goes on. The hash is a quick filter; the text comparison settles collisions. A null setting
// gives null.
const CWinControlDesignAttr* FindInChain(const CWinControlSetting* setting, std::uint64_t kind,
                                         const std::u16string& name, std::uint32_t hash) {
    for (int depth = 0; setting && depth < kMaxChainLength; ++depth, setting = setting->baseSetting)
        for (const auto& attribute : setting->attributes)
            if ((attribute->flags & kind) && attribute->names.nameHash == hash && attribute->names.name == name)
                return attribute.get();
    return nullptr;
}

}  // namespace

// The name is hashed once for both walks. The second one depends on the control's place in the
// tree, so moving a control to another parent can change which attribute governs a name.
const CWinControlDesignAttr* FindDesignAttr(const CAndroidWinControl& control, const std::u16string& attributeName) {
    const std::uint32_t hash = DesignNameHash(attributeName);
    if (const CWinControlDesignAttr* own = FindInChain(control.setting, kAttrOwn, attributeName, hash)) return own;
    return FindInChain(control.GetChildAttrSetting(), kAttrLayout, attributeName, hash);
}

// Clears the parent and layout links too, so a caller that resets a control inside a tree has to
// put them back, as the record reader does. The children are destroyed, which ends the life of
// pointers to them.
void CAndroidWinControl::Reset() {
    flags = 0;
    name.clear();
    nameHash = 0;
    element = nullptr;
    otherAttributes.clear();
    setting = nullptr;
    values.GetStore()->RemoveAll();
    parent = nullptr;
    children.clear();
    layout = nullptr;
    controlKey = 0;
    markFlags = 0;
    layoutWidth = layoutHeight = 0;
    measuredWidth = measuredHeight = 0;
    frameLeft = frameTop = frameRight = frameBottom = 0;
    order = 0;
}

// Takes ownership. Only the child itself gets this layout; controls already below it keep theirs.
// The returned pointer stays good when the vector grows, since the elements are held by pointer.
CAndroidWinControl* CAndroidWinControl::AddChild(std::unique_ptr<CAndroidWinControl> child) {
    child->parent = this;
    child->layout = layout;
    children.push_back(std::move(child));
    return children.back().get();
}

// The target's parent, marks, sizes, frame and order are left as they are, and a deep copy appends
// to children the target already has.
CAndroidWinControl* CAndroidWinControl::CopyTo(CAndroidWinControl* target, bool deep, CAndroidWinLayout* owner) const {
    target->flags = flags;
    target->name = name;
    target->nameHash = nameHash;
    target->element = element;
    target->setting = setting;
    target->otherAttributes = otherAttributes;
    target->values.GetStore()->CopyFrom(*values.GetStore());
    target->controlKey = controlKey;
    target->layout = owner;
    if (deep)
        for (const auto& child : children) {
            auto copy = std::make_unique<CAndroidWinControl>();
            child->CopyTo(copy.get(), true, owner);
            target->AddChild(std::move(copy))->layout = owner;
        }
    return target;
}

// A default is returned as a pointer into the setting's attribute, not as a copy. An empty default
// counts as none and gives null.
const WCHAR* CAndroidWinControl::GetAttributeValue(const std::u16string& attributeName) const {
    if (const WCHAR* value = CTextPropertyTable::FindInParents(&values, attributeName.c_str())) return value;
    const CWinControlDesignAttr* attribute = FindDesignAttr(*this, attributeName);
    return attribute && !attribute->defaultValue.empty() ? attribute->defaultValue.c_str() : nullptr;
}

void CAndroidWinControl::SetAttributeValue(const std::u16string& attributeName, const std::u16string& value) {
    const CWinControlDesignAttr* attribute = value.empty() ? nullptr : FindDesignAttr(*this, attributeName);
    // With a default of "10", setting "10" drops the entry and the look-up can fall back to the
    // default, while "12" is stored.
    if (value.empty() || (attribute && !attribute->defaultValue.empty() && attribute->defaultValue == value))
        values.Remove(attributeName.c_str());
    else
        values.GetStore()->Set(attributeName.c_str(), value.c_str());
}

const CWinControlSetting* CAndroidWinControl::GetChildAttrSetting() const {
    if (parent) return parent->setting;
    return layout ? layout->containerSetting : nullptr;
}

std::u16string CAndroidWinControl::GetLayoutDisplayName() const {
    return layout ? layout->GetDisplayName() : std::u16string(u"<默认布局>");
}

// Each setting's defaults go in before its helper runs, and the helper runs before the base
// setting is visited. A failing helper ends the walk, with the values filled so far left in the
// table.
bool CAndroidWinControl::PrepareChain(const CWinControlSetting* first, std::uint64_t kind, CWString* error) {
    CTableStore* store = values.GetStore();
    for (int depth = 0; first && depth < kMaxChainLength; ++depth, first = first->baseSetting) {
        for (const auto& attribute : first->attributes) {
            const std::u16string& attributeName = attribute->names.name;
            // A name already present is kept, so the control's own value beats a default, and a
            // derived default "5" beats a base default "9". The store is written directly because
            // SetAttributeValue would remove a value equal to its default.
            if ((attribute->flags & kind) && !attribute->defaultValue.empty() &&
                store->FindFirst(attributeName.c_str()) < 0)
                store->Set(attributeName.c_str(), attribute->defaultValue.c_str());
        }
        if (first->helper && !first->helper->LoadDesignAttributes(this, kind == kAttrOwn ? 1 : 0, error)) return false;
    }
    return true;
}

bool CAndroidWinControl::PrepareDesignAttributes(CWString* error) {
    return PrepareChain(setting, kAttrOwn, error) && PrepareChain(GetChildAttrSetting(), kAttrLayout, error);
}

void CAndroidWinControl::PurgeInvalidValues() {
    CTableStore* store = values.GetStore();
    // Runs backwards because a removal shifts the later entries down: after removing index 1, the
    // old index 2 sits there and has already been checked.
    for (std::int64_t i = store->GetCount() - 1; i >= 0; --i) {
        const std::u16string key = store->GetKeyAt(i);
        const CWinControlDesignAttr* attribute = key.empty() || key[0] == u'@' ? nullptr : FindDesignAttr(*this, key);
        if (!attribute || (attribute->flags & kAttrDiscard) || !attribute->IsValueValid(store->GetValueAt(i)))
            store->RemoveAt(i);
    }
}

std::unique_ptr<CAndroidWinLayout> CAndroidWinLayout::Duplicate(const std::u16string* newQualifier) const {
    auto copy = std::make_unique<CAndroidWinLayout>();
    copy->SetQualifier(newQualifier ? *newQualifier : qualifier);
    copy->containerSetting = containerSetting;
    // The copy is passed as its own owner, so every copied control points to the new layout.
    // CopyTo handles just the control part, hence the separate qualifier and container setting.
    CopyTo(copy.get(), true, copy.get());
    return copy;
}

// The hash must be the qualifier's DesignNameHash; with another hash an existing qualifier is not
// found.
std::int64_t CAndroidWinLayoutGroup::FindLayout(const std::u16string& qualifier, std::uint32_t hash) const {
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i]->qualifierHash == hash && layouts[i]->qualifier == qualifier) return static_cast<std::int64_t>(i);
    return -1;
}

namespace {

template <typename F>
void ForEachPreOrder(CAndroidWinControl& control, F&& visit) {
    visit(control);
    for (auto& child : control.children) ForEachPreOrder(*child, visit);
}

}  // namespace

void CAndroidWinLayoutGroup::AssignControlKeys() {
    if (layouts.empty()) return;
    // Starting at 1 keeps 0, the initial controlKey, from being handed out. The counter is not
    // reset, so a second call gives the first layout new keys.
    if (keyCounter == 0) keyCounter = 1;
    std::unordered_map<const CPrgElement*, std::int64_t> keys;
    ForEachPreOrder(*layouts[0], [&](CAndroidWinControl& control) {
        control.controlKey = keyCounter++;
        // When an element occurs twice, emplace keeps the key of its first control.
        keys.emplace(control.element, control.controlKey);
    });
    for (std::size_t i = 1; i < layouts.size(); ++i)
        ForEachPreOrder(*layouts[i], [&](CAndroidWinControl& control) {
            const auto found = keys.find(control.element);
            // If the first layout's controls for elements R, A and B got 1, 2 and 3, a second
            // layout with R, B and C gets 1, 3 and 4. C is not added to the map, so a third
            // layout's C gets 5.
            control.controlKey = found != keys.end() ? found->second : keyCounter++;
        });
}
