// The layout configurations of the program's window component classes: each class's
// "@安卓.窗口组件.布局配置" parsed into a CWinControlSetting that the class's compiling data keeps for the
// layout files and the view binding, the two layout classes and the window container class remembered.
#include "base/file_path.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/control_helper_list.h"
#include "platforms/android/layout/control_setting_set.h"
#include "platforms/android/layout/layout_config_parser.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/wc_helpers.h"

namespace {

// "@name" rows of a class's table resolve against the classes the class's document sees.
class CBuildLayoutContext : public CLayoutConfigContext {
public:
    // Only a reference is kept, so the document group has to outlive this object;
    // ApplyLayoutConfiguration creates it on the stack for a single parse.
    explicit CBuildLayoutContext(const CPrgDocDataGroup& documents) : m_documents(documents) {}
    // Returns how many classes match, searching from the package of the asking class. javaName is
    // filled only for exactly one match; with 0 or several it is left untouched, so the caller
    // must look at the count first.
    std::int64_t FindNativeProgramClass(const CPrgElement* from, const std::u16string& name,
                                        std::u16string* javaName) override {
        const CPrgElement* package = from->GetDocPackageElement();
        CMPtrArray found;
        m_documents.FindClassByTypeText(package, name.c_str(), false, &found, false);
        if (found.GetCount() == 1) {
            CWString buffer;
            *javaName = GetScopedOutName(static_cast<const CPrgElement*>(found.GetAt(0)), nullptr, u".", true, buffer);
        }
        return found.GetCount();
    }

private:
    const CPrgDocDataGroup& m_documents;
};

}  // namespace

// On a parse failure the class is reported and gets no setting, and none of the remembered members
// change. The class must have compiling data, because the result is attached there.
void CPACompiler::ApplyLayoutConfiguration(CPrgElement* cls, const std::u16string& value,
                                           const CPrgDocDataGroup& documents) {
    const CPrgDocDataGroupEntry* document = documents.FindEntryByDocData(cls->GetDocument());
    const std::u16string path = document && document->path ? document->path : u"";
    CWString folder;
    if (!path.empty()) ExtractFolderPath(path.c_str(), folder);
    CBuildLayoutContext context(documents);
    LayoutConfigInput input;
    input.context = &context;
    input.iconFolder = folder.GetText();
    input.basic = IsBasicModulePath(path);
    input.container = IsRuntimeClass(cls, kRtAndroidViewGroup, false);
    // Items and count have to come from the same source, either the loaded list or the built-in
    // one.
    input.helpers = m_helpers ? m_helpers->GetItems() : BuiltInControlHelpers();
    input.helperCount = m_helpers ? m_helpers->GetCount() : kBuiltInHelperCount;
    auto* setting = new CWinControlSetting;
    CWString error;
    if (!ParseLayoutConfig(*setting, input, value, cls, &error)) {
        // Until it is attached, the setting belongs to this method, which therefore has to destroy
        // it on the way out.
        setting->Destroy();
        OutputCatalogueMessage(this, cls, kPaMsgControlSettingParseFailed, cls->GetName(), error.GetText());
        return;
    }
    cls->GetCompilingData()->SetAttachedObject(setting);
    SetLayoutConfiguration(cls, setting->nativeClass.c_str());
    // These members only point at the attached object. If several classes name the same native
    // class, the last one applied is remembered.
    if (setting->nativeClass == u"LinearLayout") m_linearLayoutSetting = setting;
    if (setting->nativeClass == u"FrameLayout") m_frameLayoutSetting = setting;
    if (HasRuntimeClassName(cls, kRtAndroidViewGroup)) m_windowContainerClass = cls;
}

// Searches from the class towards its bases, and the nearest setting wins: a class without one
// gets its base's. An attached object of another type fails the cast and the search moves on,
// while missing compiling data ends it. The limit of 256 steps keeps a circular base chain from
// looping for ever.
const CWinControlSetting* CPACompiler::FindControlSetting(const CPrgElement* cls) const {
    for (int depth = 0; cls && depth < 256; ++depth) {
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        if (!data) return nullptr;
        if (const auto* setting = dynamic_cast<const CWinControlSetting*>(data->GetAttachedObject())) return setting;
        cls = data->Declaration().baseClass;
    }
    return nullptr;
}
