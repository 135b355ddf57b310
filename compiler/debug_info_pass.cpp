// The debug-information pass at the end of a compile: every declaration's output names into the record of
// its document, scoped class names and alternative names into the name maps, and the alternative names a
// template copied unchanged into the document of the template base they stand for.
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/debug_info_object.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

namespace {

struct DocumentRecord {
    CPrgDocData* document;
    CPrgDebugInfo* record;
};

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
bool ReportSameFileName(CPrgCompileContext& context, const std::vector<DocumentRecord>& done,
                        CPrgDocData* document, const CDocNameKey& key) {
    for (const DocumentRecord& earlier : done) {
        if (!earlier.record->GetDocName().Matches(key.name, key.hash)) continue;
        if (context.environment->sourceInfoList) return true;
        ReportCompileMessage(context, document->GetPackageElement(), kCompileMsgDuplicateName, key.name);
        ReportCompileMessage(context, earlier.document->GetPackageElement(), kCompileMsgDuplicateNameLocation,
                             key.name);
        return true;
    }
    return false;
}

}  // namespace

void CPrgCompileContext::RecordDebugNames(CPrgElement* element, CPrgElementCompilingData* data,
                                          CPrgDebugInfo& record, PendingDebugNames& pending) {
    const WCHAR* outName = data ? data->outName.GetText() : u"";
    const WCHAR* altName = u"";
    if (element->GetKind() == kPrgKindClass && data) {
        CWString scoped;
        if (const CPrgElement* package = element->GetDocPackageElement();
            package && package->GetCompilingData())
            scoped.Append(package->GetCompilingData()->outName.GetText());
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
    std::vector<DocumentRecord> done;
    PendingDebugNames pending;
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        const CPrgDocDataGroupEntry& entry = documents->GetAt(i);
        if (!entry.data) continue;
        // A second document of one file name would wipe the first one's names: the first keeps them.
        const CDocNameKey key(entry.path);
        if (ReportSameFileName(*this, done, entry.data, key)) continue;
        CPrgDebugInfo* record = debugInfo.GetDocDebugInfo(entry.path);
        done.push_back({entry.data, record});
        RecordWalk walk{record, &pending};
        walker.WalkGroup(&entry.data->GetTopGroup(), kPrgKindAny, WALK_DECLARATIONS_ONLY,
                         &RecordDebugNamesCallback, &walk, nullptr);
    }
    for (const auto& [name, target] : pending) {
        const CPrgDocData* owner = target->GetDocument();
        for (const DocumentRecord& item : done) {
            if (item.document != owner) continue;
            item.record->AddOutNameForId(name.c_str(), target->GetId());
            break;
        }
    }
}
