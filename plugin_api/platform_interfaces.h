// What a platform library offers per platform (Android, Windows, server): a project manager with its
// project type records, a project compiler and a project debugger. The compiler and debugger interfaces
// of the three platforms list the same operations in orders of their own.
#pragma once

#include <cstdint>

#include "plugin_api/lib_interfaces.h"

class CProjectCompileInfoObject;
class CTextPropertyTable;
class IDebugCallBack;

// One project type of a library: sixteen words, static in the library. An array of them ends with a
// record whose project type identifier is null or empty.
struct CProjectTypeRecord {
    const WCHAR* libraryId;      // the owning library's identifier
    const WCHAR* projectTypeId;  // dotted identifier, e.g. "tovik.qproject.pc.server.1"
    const WCHAR* shortName;
    const WCHAR* caption;
    const WCHAR* version;  // not empty
    const void* reserved5;
    std::int64_t reserved6;
    std::int64_t targetTraits;  // flag bits the compiler front end reads
    const WCHAR* templatePath;  // "/"-separated category path ending with the template name
    const WCHAR* description;
    const WCHAR* documentKinds;  // "/"-separated extensions, e.g. "q/tcq/tsq"
    INT_PTR bitmapId;            // not 0
    const void* data[4];         // further static data; data[1] is the target-language block
};

class IComProjectManagerBase : public IPluginOwnerQuerier, public IInterfaceQuerier {
public:
    virtual const CProjectTypeRecord* GetProjectTypeInfo() = 0;

protected:
    ~IComProjectManagerBase() = default;
};

class IComAndroidProjectManager : public IComProjectManagerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComAndroidProjectManager);

protected:
    ~IComAndroidProjectManager() = default;
};

class IComWinProjectManager : public IComProjectManagerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComWinProjectManager);

protected:
    ~IComWinProjectManager() = default;
};

class IComServerProjectManager : public IComProjectManagerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComServerProjectManager);

protected:
    ~IComServerProjectManager() = default;
};

// The first three operations of every platform compiler.
class IComProjectCompilerBase {
public:
    // The target platform of the next build (e.g. "x64").
    virtual const WCHAR* GetTargetPlatformName() = 0;
    // The names of the macros the platform predefines for a configuration (1 release, 0 debug), with
    // their count; null when there are none. The array stays valid until the next call.
    virtual const WCHAR* const* GetPredefinedMacros(int configuration, CTextPropertyTable* settings,
                                                    std::int64_t* count) = 0;
    virtual const WCHAR* GetCustomCommandLine(CTextPropertyTable* settings, int index) = 0;

protected:
    ~IComProjectCompilerBase() = default;
};

// Compile: non-zero when the build started (it goes on on the library's worker thread); IsCompiling:
// non-zero while that worker runs; StopCompile: asks a running build to stop.
class IComWinProjectCompiler : public IComProjectCompilerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComWinProjectCompiler);
    virtual BOOL StopCompile() = 0;
    virtual BOOL IsCompiling() = 0;
    virtual BOOL Compile(CProjectCompileInfoObject* request) = 0;

protected:
    ~IComWinProjectCompiler() = default;
};

class IComAndroidProjectCompiler : public IComProjectCompilerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComAndroidProjectCompiler);
    virtual BOOL Compile(CProjectCompileInfoObject* request) = 0;
    virtual BOOL IsCompiling() = 0;
    virtual BOOL StopCompile() = 0;

protected:
    ~IComAndroidProjectCompiler() = default;
};

class IComServerProjectCompiler : public IComProjectCompilerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComServerProjectCompiler);
    virtual BOOL IsCompiling() = 0;
    virtual BOOL Compile(CProjectCompileInfoObject* request) = 0;
    virtual BOOL StopCompile() = 0;

protected:
    ~IComServerProjectCompiler() = default;
};

// Debug states of GetDebugState.
enum DebugState : int { kDebugIdle = 0, kDebugRunning = 2, kDebugStopped = 3 };

// The empty common base of the platform debuggers. StartDebug: non-zero when the program runs under the
// debugger; GetDebugState: a DebugState; IsStoppedAtBreak: non-zero while stopped at a break;
// ContinueDebug: resumes, after applying the breakpoints of the document (the host passes null);
// StopDebug: ends the session; Set/GetDebugCallBack: the host's callback, given once at binding.
class IComProjectDebuggerBase {
protected:
    ~IComProjectDebuggerBase() = default;
};

class IComWinProjectDebugger : public IComProjectDebuggerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComWinProjectDebugger);
    virtual BOOL IsStoppedAtBreak() = 0;
    virtual BOOL StopDebug() = 0;
    virtual BOOL ContinueDebug(CComObject* document) = 0;
    virtual IDebugCallBack* GetDebugCallBack() = 0;
    virtual void SetDebugCallBack(IDebugCallBack* callback) = 0;
    virtual int GetDebugState() = 0;
    virtual BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) = 0;

protected:
    ~IComWinProjectDebugger() = default;
};

class IComAndroidProjectDebugger : public IComProjectDebuggerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComAndroidProjectDebugger);
    virtual BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) = 0;
    virtual int GetDebugState() = 0;
    virtual BOOL IsStoppedAtBreak() = 0;
    virtual BOOL ContinueDebug(CComObject* document) = 0;
    virtual BOOL StopDebug() = 0;
    virtual void SetDebugCallBack(IDebugCallBack* callback) = 0;
    virtual IDebugCallBack* GetDebugCallBack() = 0;

protected:
    ~IComAndroidProjectDebugger() = default;
};

class IComServerProjectDebugger : public IComProjectDebuggerBase, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComServerProjectDebugger);
    virtual BOOL ContinueDebug(CComObject* document) = 0;
    virtual int GetDebugState() = 0;
    virtual BOOL StartDebug(CProjectCompileInfoObject* request, INT_PTR runValue1, INT_PTR runValue2) = 0;
    virtual BOOL IsStoppedAtBreak() = 0;
    virtual IDebugCallBack* GetDebugCallBack() = 0;
    virtual void SetDebugCallBack(IDebugCallBack* callback) = 0;
    virtual BOOL StopDebug() = 0;

protected:
    ~IComServerProjectDebugger() = default;
};
