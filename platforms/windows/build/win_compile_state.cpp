// The compile state record of a built Windows program: what the IDE hands the debugger to start it.
// A text that does not fit its field is not stored (a cut path would name another program) and is
// reported instead.
#include <algorithm>
#include <string>

#include "base/file_name_parts.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "port/os_path.h"

namespace {

// Copies the text and its terminating zero into the field at the offset; the caller checked the room.
template <std::size_t N>
void StoreRecordText(WCHAR (&field)[N], const std::u16string& text, std::size_t offset = 0) {
    std::copy(text.begin(), text.end(), field + offset);
    field[offset + text.size()] = 0;
}

}  // namespace

void CPWCompiler::FillCompileStateRecord() {
    CCompileStateInfo& record = m_compileState;
    record.Reset();
    CPrgGroupDebugInfoObject* debugInfo = m_output ? m_output->debugInfo : nullptr;
    if (debugInfo &&
        (debugInfo->GetDocumentRecordCount() > 0 || debugInfo->GetGeneratedFileRecordCount() > 0)) {
        debugInfo->AddRef();
        record.shared = debugInfo;
    }
    const std::u16string target = m_settings.outputFile.GetText();
    if (target.size() >= CCompileStateInfo::kResultFileUnits)
        OutputCatalogueMessage(this, nullptr, kPwMsgStartTextTooLong, ToOsPathText(target.c_str()).c_str());
    else
        StoreRecordText(record.resultFile, target);

    const std::u16string commandLine = m_settings.debugCommandLine.GetText();
    if (commandLine.size() >= CCompileStateInfo::kTextUnits - 1)
        OutputCatalogueMessage(this, nullptr, kPwMsgStartTextTooLong, commandLine.c_str());
    else
        StoreRecordText(record.text2, commandLine);

    // The working folder and the debug database, each with its zero, in one field.
    const std::u16string folder = m_settings.debugWorkingFolder.GetText();
    CWString title;
    const std::u16string database =
        std::u16string(GetFolder(kBuildFolderDebugger)) + GetFileTitle(target.c_str(), title) + u".pdb";
    if (folder.size() + 1 + database.size() + 1 > CCompileStateInfo::kTextUnits) {
        OutputCatalogueMessage(this, nullptr, kPwMsgDebugPathsTooLong, ToOsFolderText(folder.c_str()).c_str(),
                               ToOsPathText(database.c_str()).c_str());
    } else {
        StoreRecordText(record.text3, folder);
        StoreRecordText(record.text3, database, folder.size() + 1);
    }
    record.value1 = m_settings.targetPlatform;
    record.value2 = m_settings.resultType;
}
