// Delivery of numbered compile messages through the back end's compile helper.
#include "compiler/compile_message.h"

#include "base/wstring.h"
#include "compiler/compile_context.h"
#include "compiler/document_turns.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// Marks the document of the element as having problems, through its flag word, once.
void MarkDocumentProblems(const CPrgElement* element) {
    CPrgDocData* document = element->GetDocument();
    if (document && !(document->GetFlags() & PRG_DOC_FLAG_COMPILE_PROBLEMS))
        document->AddFlags(PRG_DOC_FLAG_COMPILE_PROBLEMS);
}

}  // namespace

CPrgElement* GetReportElement(CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data && data->sourceElement ? data->sourceElement : element;
}

std::int64_t ReportCompileMessageV(CPrgCompileContext& context, CPrgElement* element, int id,
                                   FormatArgs args) {
    FinishFirstStepBeforeMessage(context);
    const int kind = GetCompileMessageKind(id);
    if (element && kind != kCompileMessageInfo) MarkDocumentProblems(element);
    CWString text;
    text.FormatV(GetCompileMessageText(id), args);
    return context.GetHelper()->OutputMessage(GetReportElement(element), kind, text.GetText());
}
