// The component class pass: the program's application class, its windows, services and broadcast
// receivers, which the manifest lists and the Java generator treats specially, with the checks of
// window bases and layout configurations.
#include <algorithm>
#include <vector>

#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/layout/win_control_setting.h"
#include "platforms/android/pa_compiler.h"

// Sorts the top-level classes of the documents into the application class and the lists of
// windows, services and receivers. RegisterComponentClass first links a class's layout setting to
// that of its base, then hands the class to RegisterApplicationClass or RegisterOtherComponent.
// Layout configurations have to be recorded with SetLayoutConfiguration before the pass, since
// both the view check and the layout class check look at them. Problems are reported as messages
// and the result is true even then, or after an abort.
bool CPACompiler::RunClassPass() {
    for (std::int64_t i = 0; i < m_documents->GetCount() && !IsAborted(); ++i) {
        CPrgElementGroup& top = m_documents->GetAt(i).data->GetTopGroup();
        for (std::int64_t j = 0; j < top.GetCount(); ++j)
            if (top.GetAt(j)->GetKind() == kPrgKindClass) RegisterComponentClass(top.GetAt(j));
    }
    return true;
}

void CPACompiler::RegisterComponentClass(CPrgElement* cls) {
    CPrgElementCompilingData* data = cls->GetCompilingData();
    if (!data || data->IsTemplateBase()) return;
    // The link is also cleared when the class has no base, so no earlier value stays in the
    // setting.
    if (auto* setting = dynamic_cast<CWinControlSetting*>(data->GetAttachedObject()))
        setting->baseSetting =
            data->Declaration().baseClass
                ? const_cast<CWinControlSetting*>(FindControlSetting(data->Declaration().baseClass))
                : nullptr;
    // The message does not end the work: the class still goes through the registration below.
    if (data->Declaration().baseClass && IsWindowOrLayoutClass(data->Declaration().baseClass))
        OutputCatalogueMessage(this, cls, kPaMsgWindowClassAsBase, data->Declaration().baseClass->GetName());
    if (!IsCreationForbidden(cls)) {
        if (IsRuntimeClass(cls, kRtAndComApplication, false))
            RegisterApplicationClass(cls);
        else
            RegisterOtherComponent(cls);
    }
    // Looks for an entry of the class itself, not through FindLayoutConfiguration, so a view
    // derived from a configured one still needs its own.
    if (!IsCreationForbidden(cls) && IsRuntimeClass(cls, kRtAndroidView, false) &&
        m_layoutConfigurations.find(cls) == m_layoutConfigurations.end())
        OutputCatalogueMessage(this, cls, kPaMsgControlSettingRequired, cls->GetName());
}

void CPACompiler::RegisterApplicationClass(CPrgElement* cls) {
    // The most derived class wins: if B derives from A, either order ends with B. For two
    // unrelated classes the first stays and both places are reported.
    if (!m_applicationClass || DerivesFrom(cls, m_applicationClass)) {
        m_applicationClass = cls;
    } else if (!DerivesFrom(m_applicationClass, cls)) {
        OutputCatalogueMessage(this, cls, kPaMsgApplicationClassRepeated, cls->GetName());
        OutputCatalogueMessage(this, m_applicationClass, kPaMsgApplicationClassOther, m_applicationClass->GetName());
    }
}

void CPACompiler::RegisterOtherComponent(CPrgElement* cls) {
    if (IsRuntimeClass(cls, kRtAndComActivity, false)) AddComponent(kComponentWindows, cls);
    if (IsWindowOrLayoutClass(cls) && !m_layoutClassWarningGiven &&
        !(m_layoutClassesConfigured[0] && m_layoutClassesConfigured[1])) {
        m_layoutClassWarningGiven = true;
        OutputCatalogueMessage(this, cls, kPaMsgLayoutClassesMissing);
    }
    if (IsRuntimeClass(cls, kRtAndComService, false)) AddComponent(kComponentServices, cls);
    if (IsRuntimeClass(cls, kRtAndComBroadcastReceiver, false)) AddComponent(kComponentReceivers, cls);
}

void CPACompiler::AddComponent(ComponentList list, CPrgElement* cls) {
    // Done before the search, so a class that a more derived entry keeps off the list becomes
    // public too.
    cls->SetModifiers(cls->GetModifiers() | PRG_MOD_PUBLIC);
    std::vector<CPrgElement*>& entries = m_components[list];
    for (CPrgElement*& entry : entries) {
        // With B in the list, its base A is dropped, a C derived from B takes B's place, and an
        // unrelated D is appended.
        if (DerivesFrom(entry, cls)) return;
        if (DerivesFrom(cls, entry)) {
            entry = cls;
            return;
        }
    }
    entries.push_back(cls);
}

bool CPACompiler::IsRegisteredWindow(const CPrgElement* cls) const {
    const std::vector<CPrgElement*>& windows = m_components[kComponentWindows];
    return std::find(windows.begin(), windows.end(), cls) != windows.end();
}

void CPACompiler::SetLayoutConfiguration(const CPrgElement* cls, const WCHAR* nativeClass) {
    m_layoutConfigurations[cls] = nativeClass;
    for (int i = 0; i < kAndroidLayoutRootCount; ++i)
        if (std::u16string_view(nativeClass) == AndroidLayoutRootNames[i].text) m_layoutClassesConfigured[i] = true;
}

// The nearest configuration wins, the class's own first. The depth limit ends the walk if the base
// classes form a circle. The returned text belongs to the map entry, so setting that class again
// can make the pointer invalid.
const WCHAR* CPACompiler::FindLayoutConfiguration(const CPrgElement* cls) const {
    for (int depth = 0; cls && depth < 256; ++depth) {
        const auto found = m_layoutConfigurations.find(cls);
        if (found != m_layoutConfigurations.end()) return found->second.c_str();
        cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr;
    }
    return nullptr;
}
