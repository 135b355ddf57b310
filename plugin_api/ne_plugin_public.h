// What the editor plug-in offers the platform plug-ins: entries of its context menu, element-mark
// processors and expression-tip getters they register, and the active editor view.
#pragma once

#include <cstdint>

#include "plugin_api/function_processor.h"

class CPrgElement;
class CWString;
class INEDocViewer;
class wxDC;
class wxWindow;

// One entry of the editor's context-menu table (four words); the table ends with command id 0.
struct CNEFunctionEntry {
    const WCHAR* filter;               // plug-in identifier; empty: in every document
    IComFunctionProcessor* processor;  // null: the editor's own
    std::int64_t commandId;            // kFunctionSeparator, -1 to -17 host standard commands, 0 end
    const WCHAR* submenu;              // empty: the top level
};
inline constexpr std::int64_t kFunctionSeparator = 0x7FFFFFFF;

class IExpressionTipGetter {
public:
    virtual const WCHAR* GetPluginId() = 0;
    // Higher is asked first.
    virtual std::int64_t GetTipPriority() = 0;
    virtual void GetExpressionTip(const WCHAR* expression, CWString& tip) = 0;

protected:
    ~IExpressionTipGetter() = default;
};

class IElementMarkProcessor {
public:
    virtual const WCHAR* GetPluginId() = 0;
    virtual const WCHAR* GetProjectTypeId() = 0;
    virtual void DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) = 0;
    // clickKind: 0 left button, 1 right button, 2 left double-click.
    virtual void OnElementMarkClicked(std::int64_t markId, wxWindow* window, int x, int y,
                                      INEDocViewer* viewer, CPrgElement* element, int clickKind) = 0;
    virtual BOOL GetElementMarkTip(std::int64_t markId, wxWindow* window, INEDocViewer* viewer,
                                   CPrgElement* element, CWString& tip) = 0;
    virtual std::uint64_t GetElementMarkId(wxWindow* window, int x, int y, CPrgElement* element) = 0;

protected:
    ~IElementMarkProcessor() = default;
};

class IComNEPluginPublic : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComNEPluginPublic);

    // Appends the entries up to the first of command id 0; a null processor field gets the processor.
    virtual void AddFunctionTable(const CNEFunctionEntry* entries, IComFunctionProcessor* processor) = 0;
    virtual void AddElementMarkProcessor(IElementMarkProcessor* processor) = 0;
    virtual void AddExpressionTipGetter(IExpressionTipGetter* getter) = 0;
    // The editor view of the host's active document viewer, or null.
    virtual INEDocViewer* GetActiveNEDocViewer() = 0;

protected:
    ~IComNEPluginPublic() = default;
};
