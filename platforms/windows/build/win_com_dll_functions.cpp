// The functions a component DLL offers its interface program: each registered under its class's
// qualified name, and reached through the loader by its index; and the names a built DLL exports.
#include "base/prg_element_kind.h"
#include "compiler/type_helpers.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"

std::int64_t CPWCompiler::RegisterComDllFunction(const WCHAR* methodText, const CPrgElement* element) {
    const CPrgElement* cls = element->GetKind() == kPrgKindClass ? element : element->GetOwnerClass();
    CWString scoped;
    std::u16string function = cls ? GetScopedOutName(cls, nullptr, u"::", false, scoped) : u"";
    function += u"::";
    function += methodText;
    m_lists.comDllFunctions.push_back(std::move(function));
    return static_cast<std::int64_t>(m_lists.comDllFunctions.size()) - 1;
}

const WCHAR* CPWCompiler::MakeComDllCallExpression(const WCHAR* methodText, const WCHAR* functionType,
                                                   const CPrgElement* element, CWString& out) {
    const std::int64_t index = RegisterComDllFunction(methodText, element);
    out.Format(u"((%s)", functionType);
    out.AppendFormat(u"%s (%d))", m_settings.comDllLoaderName.GetText(), static_cast<int>(index));
    return out.GetText();
}

bool CPWCompiler::RegisterDllExport(const WCHAR* exportedName, const WCHAR* internalName) {
    for (const auto& [exported, internal] : m_lists.dllExports)
        if (exported == exportedName) return false;
    m_lists.dllExports.emplace_back(exportedName, internalName);
    return true;
}
