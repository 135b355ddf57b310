// The class walk before generation: classes exported to a component DLL, alias classes whose runtime
// class the start-up checks, and the special methods that a class's embedded C++ text declares.
#include "base/prg_element_kind.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_line.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/embedded_text_scan.h"
#include "platforms/windows/cppgen/win_build_flags.h"

namespace {

constexpr WCHAR kRootNativeName[] = u"CQuarrObject";

// Marks the hooks declared by the embedded lines of the run of text lines from index; returns the
// index after the run. Only the lines of the class declaration count: those inside "<include>" blocks,
// outside "<global>" blocks and block comments (the other lines go to the package source).
std::int64_t ScanEmbeddedDeclarations(CPrgElement* cls, const CPrgElementGroup& members, std::int64_t index) {
    int includeDepth = 0, globalDepth = 0, commentDepth = 0;
    for (; index < members.GetCount() && members.GetAt(index)->GetKind() == kPrgKindTextLine; ++index) {
        CPrgElement* line = members.GetAt(index);
        CWString text;
        if (!IsEmbeddedCodeElement(line) || !GetEmbeddedLineText(line, text)) continue;
        std::u16string_view rest(text.GetText());
        while (!rest.empty()) {
            const std::size_t end = rest.find(u'\n');
            std::u16string_view piece = rest.substr(0, end);
            rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
            if (!piece.empty() && piece.back() == u'\r') piece.remove_suffix(1);
            const bool outside = commentDepth == 0;
            if (outside && CountBlockMarker(piece, includeDepth, globalDepth)) continue;
            if (outside && includeDepth > 0 && globalDepth <= 0) {
                const int hook = FindDeclaredHook(piece);
                if (hook >= 0)
                    cls->GetCompilingData()->MakeDeclaration().workingWords[0] |= WinHookMark(hook);
            }
            ScanComments(piece, commentDepth);
        }
    }
    return index;
}

}  // namespace

void CPWCompiler::ScanClass(CPrgElement* cls) {
    CPrgElementCompilingData* data = cls->GetCompilingData();
    if (!data) return;
    if (m_settings.resultType == kWinResultComDll && cls->IsPublic() && (data->flags2 & PECD2_COMPONENT_EXPORT))
        m_lists.exportedClasses.push_back(cls);
    if (!data->Extension().altOutName.IsEmpty()) {
        data->MakeExtension().altOutName.ReplaceAll(u".", u"::");
        if (!IsRelease() && data->Declaration().aliasCategory == 0 &&
            std::u16string_view(data->Extension().altOutName.GetText()) != kRootNativeName)
            m_lists.aliasClassNames.push_back(data->Extension().altOutName.GetText());
        return;
    }
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount();) {
        if (members->GetAt(i)->GetKind() == kPrgKindTextLine)
            i = ScanEmbeddedDeclarations(cls, *members, i);
        else
            ++i;
    }
}
