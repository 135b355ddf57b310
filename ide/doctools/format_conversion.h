// Program-format conversion: the four conversion methods between the structured (".q"), text (".tsq")
// and component (".tcq") forms, the planning of target names (never two alike in one run), the
// conversion of one document through the editor plug-in and the run over a chosen list of documents.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"

struct CDocToolsContext;

inline constexpr int kConversionMethodCount = 4;

// The source and target extensions of a method (0 to 3), without a dot; null for another value.
const WCHAR* GetMethodSourceExt(int method);
const WCHAR* GetMethodTargetExt(int method);
// The message number of the method's caption.
int GetMethodCaptionId(int method);
// True when the name ends with "." and the method's source extension, compared without case.
bool MatchesMethod(const WCHAR* path, int method);

// The planned targets of a run, parallel to its files: an empty text for a file whose extension is not
// the method's source extension. A target that equals one planned before (without case) becomes the
// name up to its last '.', the run's counter and the extension, the counter growing by one with every
// try. Targets that exist already are listed in existing.
struct CConversionPlan {
    CMTextArray targets;
    CMTextArray existing;
};
void PlanConversionTargets(const CMTextArray& files, int method, const WCHAR* outputFolder,
                           CConversionPlan& plan);

// Writes the document of the source path (the open document's object with its unsaved changes, else
// one loaded from the file) to the target in the target extension's form, and reports the outcome as
// an output line. With exclusive an existing target is never replaced. True when the target was
// written.
bool ConvertOneDocument(CDocToolsContext& context, const WCHAR* source, const WCHAR* target,
                        const WCHAR* targetExtension, bool exclusive);

struct CConversionCounts {
    std::int64_t converted = 0;
    std::int64_t failed = 0;
};

// The run over the chosen documents (after the dialog): output pane cleared, the output folder (may be
// empty: beside the sources) created, targets planned, one question before any file is replaced, then
// every document converted, and a final line with the counts.
CConversionCounts ConvertProgramFiles(CDocToolsContext& context, const CMTextArray& files, int method,
                                      const WCHAR* outputFolder);
