// Loading, accepting and unloading plug-in libraries.
#include "ide/shell/com_lib_manager.h"

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

// Loads plug-in modules and controls when they are freed. A loader owns one module and its
// component; the manager tries each file in a single candidate loader and moves accepted ones into
// its list. Load empties the loader first and sets the members only after every check has passed,
// so a failed load leaves it empty. Unloading runs in a fixed order: prepare, notify, free.
CComObject* CComFileLoader::Load(const WCHAR* path, IInterfaceQuerier* host) {
    Unload();
    if (IsEmptyText(path)) return nullptr;
    HMODULE module = LoadModule(ToOsPath(path));
    if (!module) return nullptr;
    const std::string file = GetModuleFilePath(module);
    auto exported = reinterpret_cast<PluginExportFunction>(GetModuleSymbol(module, kPluginExportName));
    // Starting at -1 makes an export that never writes its protocol fail the test for 1.
    int protocol = -1;
    CComObject* component = !file.empty() && exported ? exported(&protocol) : nullptr;
    if (!component || protocol != 1) {
        FreeModule(module);
        return nullptr;
    }
    IComLibLoadAndUnLoad* loading = QueryComInterface<IComLibLoadAndUnLoad>(component);
    // The interface is optional: a component without it is accepted as it is. On refusal the
    // module is freed without PrepareUnload or OnUnloaded.
    if (loading && !loading->Load(host)) {
        FreeModule(module);
        return nullptr;
    }
    m_module = module;
    m_component = component;
    m_path.Assign(FromOsPath(file).c_str());
    return component;
}

void CComFileLoader::PrepareUnload() {
    if (!m_module || (m_flags & kFlagPrepared)) return;
    // Set before the call, so a nested or later call returns at once.
    m_flags |= kFlagPrepared;
    if (IComLibLoadAndUnLoad* loading = QueryComInterface<IComLibLoadAndUnLoad>(m_component))
        loading->PrepareUnload();
}

void CComFileLoader::Unload() {
    if (m_module) {
        PrepareUnload();
        // The notification has to come before FreeModule, after which the component's code may no
        // longer be mapped.
        if (IComLibLoadAndUnLoad* loading = QueryComInterface<IComLibLoadAndUnLoad>(m_component))
            loading->OnUnloaded();
        FreeModule(m_module);
    }
    m_path.Free();
    m_flags = 0;
    m_module = nullptr;
    m_component = nullptr;
}

void CComFileLoader::TakeFrom(CComFileLoader& other) {
    Unload();
    m_flags = other.m_flags;
    m_module = other.m_module;
    m_component = other.m_component;
    m_path.SwapBlock(other.m_path);
    // Clearing the other loader leaves the module with one owner; otherwise both destructors would
    // free it.
    other.m_path.Free();
    other.m_flags = 0;
    other.m_module = nullptr;
    other.m_component = nullptr;
}

void CComLibManager::LoadFolder(const WCHAR* folder, IInterfaceQuerier* host) {
    CWString prefix(folder);
    if (!prefix.IsEmpty() && !prefix.EndsWithChar(u'\\')) prefix.AppendBackslash();
    CMTextArray found;
    ListFolderFilesByExt(prefix.GetText(), false, kPluginModuleSuffix, found);
    CIStringSortArray paths;
    const std::size_t suffixLength = wcslen(kPluginModuleSuffix);
    for (std::int64_t i = 0; i < found.GetCount(); ++i)
        if (wcslen(GetFileNamePart(found.GetAt(i))) >= suffixLength) paths.Add(found.GetAt(i));

    // Counted before loading, so files that fail or are rejected are included.
    m_foundCount = paths.GetCount();
    CComFileLoader candidate;
    for (std::int64_t i = 0; i < paths.GetCount(); ++i) {
        if (!candidate.Load(paths.GetAt(i), host)) continue;
        int reject = 0;
        if (m_accept) m_accept->Invoke(&candidate, &reject);
        if (reject) continue;  // unloaded by the next Load or at the end
        // TakeFrom empties the candidate, so its next Load cannot unload an accepted library.
        // Holding loaders by pointer keeps their addresses stable as the vector grows.
        auto accepted = std::make_unique<CComFileLoader>();
        accepted->TakeFrom(candidate);
        m_libraries.push_back(std::move(accepted));
    }
}

void CComLibManager::UnloadAll() {
    // Two passes let every library prepare while all the others are still loaded. The prepared
    // flag keeps Unload from asking again.
    for (auto& library : m_libraries) library->PrepareUnload();
    for (auto& library : m_libraries) library->Unload();
    m_libraries.clear();
}

void CComLibManager::UnloadAt(std::int64_t index) {
    if (index < 0 || index >= GetCount()) return;
    m_libraries[static_cast<std::size_t>(index)]->Unload();
    // Later libraries move down one index.
    m_libraries.erase(m_libraries.begin() + index);
}

const WCHAR* CComLibManager::GetUnloadBlockReason() const {
    for (const auto& library : m_libraries) {
        IComLibLoadAndUnLoad* loading = QueryComInterface<IComLibLoadAndUnLoad>(library->GetComponent());
        const WCHAR* reason = loading ? loading->GetUnloadBlockReason() : nullptr;
        // The text is the library's own pointer, not a copy.
        if (!IsEmptyText(reason)) return reason;
    }
    return kEmptyText;
}

CComFileLoader* CComLibManager::FindLoaderOfComponent(const CComObject* component) const {
    if (!component) return nullptr;
    for (const auto& library : m_libraries)
        if (library->GetComponent() == component) return library.get();
    return nullptr;
}

HMODULE CComLibManager::GetLibraryModule(const CComObject* component) const {
    CComFileLoader* loader = FindLoaderOfComponent(component);
    return loader ? loader->GetModule() : nullptr;
}
