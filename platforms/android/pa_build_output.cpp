// Tool output of the Java compiler and Gradle passed on to the IDE, mapped to program elements.
#include "compiler/compile_output.h"
#include "platforms/android/java_output_mapping.h"
#include "platforms/android/pa_compiler.h"
#include "system/child_process.h"

namespace {

constexpr int kBuildOutputKind = 1;

// Moves the complete lines at the start of the text (up to its last "\n", a "\r" before that dropped)
// into out; what follows stays in the text.
void TakeCompleteLines(CWString& text, CWString& out) {
    const WCHAR* all = text.GetText();
    std::int64_t end = text.GetLength();
    while (end > 0 && all[end - 1] != u'\n') --end;
    if (end == 0) return;
    std::int64_t kept = end - 1;
    if (kept > 0 && all[kept - 1] == u'\r') --kept;
    out.AssignN(all, kept);
    CWString rest(all + end);
    text.Assign(rest.GetText());
}

}  // namespace

CPrgGroupDebugInfoObject* CPACompiler::GetDebugInfo() const { return m_output->debugInfo; }

void CPACompiler::MapBuildOutput(int kind, const WCHAR* text, std::int64_t start) {
    JavaOutputMapSettings settings;
    settings.debugInfo = m_output->debugInfo;
    settings.documents = m_documents.get();
    settings.javaSourceFolder = m_activeFolders[kActiveJavaSource].GetText();
    settings.gradle = m_useGradle;
    settings.translate = m_translateJavaErrors;
    JavaBuildOutputMapper(settings).Map(kind, text, start, *this);
}

int CPACompiler::PumpGradleOutput(ProcessWatchInfo* info) {
    auto* compiler = reinterpret_cast<CPACompiler*>(info->callerValue1);
    if (info->finished || compiler->IsAborted()) return kWatchStop;
    CWString* pipes[2] = {info->stdoutText, info->stderrText};
    for (int i = 0; i < 2; ++i) {
        if (!pipes[i]) continue;
        CWString lines;
        TakeCompleteLines(*pipes[i], lines);
        if (!lines.IsEmpty()) compiler->MapBuildOutput(kBuildOutputKind, lines.GetText(), i == 0 ? -1 : 0);
    }
    return kWatchGoOn;
}

void CPACompiler::ReportToolProgress(const WCHAR* text) {
    OutputMessage(nullptr, kBuildOutputKind, text);
    FlushMessages();
}
