// Runtime class tests over a class and its bases.
#include "platforms/android/android_class_tests.h"

#include <string_view>
#include <vector>

#include "base/hashed_text.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "platforms/android/java_out_name.h"

namespace {

// A class without compiling data ends the chain, just as one without a base does.
const CPrgElement* BaseOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return data ? data->Declaration().baseClass : nullptr;
}

// Calls test for the class and each base in turn until it answers true; a chain that loops ends.
template <typename Test>
bool AnyOnBaseChain(const CPrgElement* cls, Test test) {
    std::vector<const CPrgElement*> seen;
    for (; cls; cls = BaseOf(cls)) {
        // For a chain A, B, A both classes are tested once and the second A ends the walk with
        // false; without this a cyclic declaration would never finish.
        for (const CPrgElement* visited : seen)
            if (visited == cls) return false;
        if (test(cls)) return true;
        seen.push_back(cls);
    }
    return false;
}

}  // namespace

// A null class, or one without compiling data, counts as not forbidden.
bool IsCreationForbidden(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && (data->flags & PECD_NO_CREATION) != 0;
}

bool HasRuntimeClassName(const CPrgElement* cls, int index) {
    if (!cls || index < 0 || index >= kAndroidRuntimeNameCount) return false;
    std::u16string_view name(OutNameOf(cls));
    const std::size_t dot = name.rfind(u'.');
    // Keeps what follows the last dot, so "a.b.AndroidView" is compared as "AndroidView"; a name
    // without a dot is compared whole.
    if (dot != std::u16string_view::npos) name.remove_prefix(dot + 1);
    const NAME_TABLE_ENTRY& entry = AndroidRuntimeNames[index];
    // The hash turns away most names cheaply; the text still has to match, because different names
    // can share a hash.
    return HashWideRange(name.data(), static_cast<std::int64_t>(name.size())) == entry.hash && name == entry.text;
}

// The creation flag is looked at on the class itself only; a forbidden base does not rule out a
// class derived from it.
bool IsRuntimeClass(const CPrgElement* cls, int index, bool honourForbidden) {
    if (!cls || (honourForbidden && IsCreationForbidden(cls))) return false;
    return AnyOnBaseChain(cls, [index](const CPrgElement* c) { return HasRuntimeClassName(c, index); });
}

int RuntimeClassIndexOf(const CPrgElement* cls) {
    int found = -1;
    AnyOnBaseChain(cls, [&found](const CPrgElement* c) {
        // The nearest class in the chain wins, and within one class the lowest index. The search
        // needs the indices from kRtAndroidResBase to kRtAndroidLayout to stay one unbroken range;
        // runtime classes outside it are passed over.
        for (int i = kRtAndroidResBase; i <= kRtAndroidLayout && found < 0; ++i)
            if (HasRuntimeClassName(c, i)) found = i;
        return found >= 0;
    });
    return found;
}

bool IsWindowOrLayoutClass(const CPrgElement* cls) {
    return IsRuntimeClass(cls, kRtAndComActivity, true) || IsRuntimeClass(cls, kRtAndroidLayout, true);
}

bool IsComponentClass(const CPrgElement* cls) {
    // With false, classes that may not be created count as components too, unlike in
    // IsWindowOrLayoutClass.
    for (int index : {kRtAndComApplication, kRtAndComActivity, kRtAndComService, kRtAndComBroadcastReceiver})
        if (IsRuntimeClass(cls, index, false)) return true;
    return false;
}

bool DerivesFrom(const CPrgElement* cls, const CPrgElement* base) {
    // Compares identity, not names. A null class gives false even for a null base, as the chain is
    // then empty.
    return AnyOnBaseChain(cls, [base](const CPrgElement* c) { return c == base; });
}

bool IsWindowComponentMember(const CPrgElement* variable) {
    const CPrgElementCompilingData* data = variable ? variable->GetCompilingData() : nullptr;
    // A type without a plain class yields null, which IsRuntimeClass answers with false.
    return data && IsRuntimeClass(data->dataType.GetPlainClass(), kRtAndroidView, false);
}
