// Fuzzing the .dbg reader: any bytes are read as a debug-information file; a file that loads saves to a
// form that loads again and saves to the same bytes, and its look-ups answer without reading amiss.
#include <cstring>

#include "compiler/debug_info_object.h"
#include "fuzz/fuzz_support.h"

namespace {

// Every look-up of the loaded object with names and ids taken from its own records.
void ProbeLookUps(const CPrgGroupDebugInfoObject& object) {
    for (std::int64_t i = 0; i < object.GetDocumentRecordCount(); ++i) {
        const CDocName& name = object.GetDocumentRecord(i)->GetDocName();
        std::uint64_t id = 0;
        object.FindIdByOutName(object.GetOutNameByKey(name.text.GetText(), name.hash, 1), &id);
    }
    for (std::int64_t i = 0; i < object.GetGeneratedFileRecordCount(); ++i) {
        const CResultSourceFileDebugInfo* file = object.GetGeneratedFileRecord(i);
        if (file->GetLineCount() == 0) continue;
        CResultSourceFileDebugInfo* found = nullptr;
        std::int64_t last = 0;
        const std::int64_t first =
            object.FindLinesOfElement(file->GetDocName().text.GetText(), file->GetDocName().hash,
                                      file->GetLineElementId(0), &found, &last);
        if (first < 0 || last < first || !found) FuzzFinding("a stored line is not found");
        object.FindResultSourceFile(file->GetPackageName(), file->GetFilePath());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* object = new CPrgGroupDebugInfoObject;
    if (object->LoadFromMemory(data, static_cast<std::int64_t>(size))) {
        ProbeLookUps(*object);
        CMMem once, twice;
        if (!object->SaveToMemory(once)) FuzzFinding("a loaded object cannot be saved");
        auto* again = new CPrgGroupDebugInfoObject;
        if (!again->LoadFromMemory(once.GetData(), once.GetSize()))
            FuzzFinding("a saved object does not load");
        if (!again->SaveToMemory(twice) || twice.GetSize() != once.GetSize() ||
            std::memcmp(once.GetData(), twice.GetData(), static_cast<std::size_t>(once.GetSize())) != 0)
            FuzzFinding("a reloaded object saves other bytes");
        again->Release();
    }
    object->Release();
    return 0;
}
