// The debug-information pass at the end of a compile: every declaration's output names into the record of
// its document, scoped class names and alternative names into the name maps, and the alternative names a
// template copied unchanged into the document of the template base they stand for.
#include <unordered_map>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "compiler/doc_name_index.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

namespace {

struct RecordWalk {
    CPrgDebugInfo* record;
    PendingDebugNames* pending;
};

int RecordDebugNamesCallback(CPrgCompileContext& context, CPrgElement* element,
                             CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void* user1,
                             void*) {
    const auto* walk = static_cast<const RecordWalk*>(user1);
    context.RecordDebugNames(element, data, *walk->record, *walk->pending);
    return kWalkContinue;
}

const WCHAR* ScopeSeparator(const CCompileEnvironment& environment) {
    const TARGET_LANGUAGE_INFO* language = environment.targetLanguage;
    return language && !IsEmptyText(language->separators[0]) ? language->separators[0] : u".";
}

// True when an earlier document of the compile has the same file name; messages 97 and 99 then, except
// in an analysis-only compile, which generates nothing and records such documents once.
bool ReportSameFileName(CPrgCompileContext& context, CPrgDocData* earlier, CPrgDocData* document,
                        const WCHAR* name) {
    if (!earlier) return false;
    if (context.environment->sourceInfoList) return true;
    ReportCompileMessage(context, document->GetPackageElement(), kCompileMsgDuplicateName, name);
    ReportCompileMessage(context, earlier->GetPackageElement(), kCompileMsgDuplicateNameLocation, name);
    return true;
}

}  // namespace

void CPrgCompileContext::RecordDebugNames(CPrgElement* element, CPrgElementCompilingData* data,
                                          CPrgDebugInfo& record, PendingDebugNames& pending) {
    const WCHAR* outName = data ? data->Declaration().outName.GetText() : u"";
    const WCHAR* altName = u"";
    if (element->GetKind() == kPrgKindClass && data) {
        CWString scoped;
        if (const CPrgElement* package = element->GetDocPackageElement();
            package && package->GetCompilingData())
            scoped.Append(package->GetCompilingData()->Declaration().outName.GetText());
        scoped.Append(ScopeSeparator(*environment));
        scoped.Append(outName);
        record.AddOutNameForId(scoped.GetText(), element->GetId());
        altName = data->GetAltOutName();
        const std::int64_t bases = data->Extension().templateBases.GetCount();
        if ((data->flags2 & PECD2_ALIAS_VERBATIM) && bases > 0) {
            if (!IsEmptyText(altName))
                pending.emplace(altName,
                                static_cast<CPrgElement*>(data->Extension().templateBases.GetAt(bases - 1)));
        } else {
            record.AddOutNameForId(altName, element->GetId());
        }
    }
    record.RecordElementNames(element->GetId(), outName, altName);
}

void CPrgCompileContext::BuildDebugInfo(CCompileOutput& output) {
    CPrgGroupDebugInfoObject& debugInfo = *output.debugInfo;
    // The object's records by file name: one left by an earlier run is emptied and used again.
    CDocNameIndex<CPrgDebugInfo*> records;
    for (std::int64_t i = 0; i < debugInfo.GetDocumentRecordCount(); ++i) {
        CPrgDebugInfo* record = debugInfo.GetDocumentRecord(i);
        records.Add(record->GetDocName().text.GetText(), record->GetDocName().hash, record);
    }
    CDocNameIndex<CPrgDocData*> doneByName;  // the first document of each file name
    std::unordered_map<const CPrgDocData*, CPrgDebugInfo*> recordOf;
    PendingDebugNames pending;
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        const CPrgDocDataGroupEntry& entry = documents->GetAt(i);
        if (!entry.data) continue;
        // A second document of one file name would wipe the first one's names: the first keeps them.
        const CDocNameKey key(entry.path);
        CPrgDocData* const* earlier = doneByName.Find(key.name, key.hash);
        if (ReportSameFileName(*this, earlier ? *earlier : nullptr, entry.data, key.name)) continue;
        CPrgDebugInfo* const* existing = records.Find(key.name, key.hash);
        CPrgDebugInfo* record = debugInfo.ReuseOrAddDocDebugInfo(existing ? *existing : nullptr, key);
        if (!existing) records.Add(key.name, key.hash, record);
        doneByName.Add(key.name, key.hash, entry.data);
        recordOf.emplace(entry.data, record);
        RecordWalk walk{record, &pending};
        walker.WalkGroup(&entry.data->GetTopGroup(), kPrgKindAny, WALK_DECLARATIONS_ONLY,
                         &RecordDebugNamesCallback, &walk, nullptr);
    }
    for (const auto& [name, target] : pending)
        if (const auto found = recordOf.find(target->GetDocument()); found != recordOf.end())
            found->second->AddOutNameForId(name.c_str(), target->GetId());
}
