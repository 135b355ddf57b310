// The loaded plug-in libraries: one CComFileLoader per library file (module, component object, path),
// and CComLibManager, which scans the plugins folder, keeps the accepted libraries in load order and
// unloads them so that every library is asked to prepare before any is freed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/event_listener.h"
#include "base/wstring.h"
#include "port/library.h"

class CComObject;
class IInterfaceQuerier;

class CComFileLoader {
public:
    CComFileLoader() = default;
    ~CComFileLoader() { Unload(); }
    CComFileLoader(const CComFileLoader&) = delete;
    CComFileLoader& operator=(const CComFileLoader&) = delete;

    // Unloads what the loader holds, then loads the library file (a stored path): its export must
    // answer the protocol, and its IComLibLoadAndUnLoad::Load (when offered) must accept the host.
    // The component object, or null when the file is not a library of this protocol (it is freed).
    CComObject* Load(const WCHAR* path, IInterfaceQuerier* host);
    // Asks the library to prepare (unless it was asked already) and tells it it is unloaded, then frees it.
    void Unload();
    // Calls IComLibLoadAndUnLoad::PrepareUnload once per load.
    void PrepareUnload();
    // Takes over another loader's library; this loader must hold none.
    void TakeFrom(CComFileLoader& other);

    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE GetModule() const { return m_module; }
    CComObject* GetComponent() const { return m_component; }
    // The library file as the system reports it for the loaded module (stored form).
    const WCHAR* GetPath() const { return m_path.GetText(); }

private:
    static constexpr std::uint64_t kFlagPrepared = 1;

    std::uint64_t m_flags = 0;
    HMODULE m_module = nullptr;
    CComObject* m_component = nullptr;
    CWString m_path;
};

class CComLibManager {
public:
    // Decides for a freshly loaded library: called with the loader and a reject flag preset to 0; a flag
    // left at 0 accepts the library.
    using AcceptCallback = CEventListener2<CComFileLoader*, int*>;

    CComLibManager() = default;
    ~CComLibManager() { UnloadAll(); }
    CComLibManager(const CComLibManager&) = delete;
    CComLibManager& operator=(const CComLibManager&) = delete;

    // Replaces (and destroys) the accept callback; the manager owns the new one. Without one every
    // library that loads is accepted.
    void SetAcceptCallback(AcceptCallback* accept) { m_accept.reset(accept); }
    // Loads the files of the folder whose names end with the edition's module suffix (letter case
    // aside), in name order without regard to case, and keeps those the callback accepts.
    void LoadFolder(const WCHAR* folder, IInterfaceQuerier* host);
    // Every library prepares, then every library is freed, both in load order; the list is emptied.
    void UnloadAll();
    // Unloads the library at the index and removes it from the list.
    void UnloadAt(std::int64_t index);
    // The first non-empty objection of a library to closing now, in load order; empty when none objects.
    const WCHAR* GetUnloadBlockReason() const;

    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_libraries.size()); }
    // The plug-in files the last LoadFolder found, whether they loaded or not.
    std::int64_t GetFoundCount() const { return m_foundCount; }
    CComFileLoader* GetAt(std::int64_t index) const {
        return m_libraries[static_cast<std::size_t>(index)].get();
    }
    // The loader of a component object, or null when it belongs to no loaded library.
    CComFileLoader* FindLoaderOfComponent(const CComObject* component) const;
    HMODULE GetLibraryModule(const CComObject* component) const;

private:
    std::unique_ptr<AcceptCallback, CEventListenerDestroyer> m_accept;
    std::vector<std::unique_ptr<CComFileLoader>> m_libraries;
    std::int64_t m_foundCount = 0;
};
