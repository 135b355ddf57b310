// CPrgCompileContext: the state of one run of the compiler front end, built by the back end on its own
// stack: the abort flag, the documents, the environment, the document walker and the counters and tables
// the passes share. The passes are its operations; the driver runs them in a fixed order.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/wstring.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_environment.h"
#include "model/compile/compile_helper.h"

class CCompileOutput;
class CMPtrArray;
class CMStringSortArray;
class CPrgDocDataGroup;
class CPrgElement;
class CSourceFileCopies;

inline constexpr int kConversionTypeCount = 10;

class CPrgCompileContext {
public:
    // The abort flag is the back end's; another thread may set it while the passes run.
    CPrgCompileContext(const std::atomic<std::int64_t>* abortFlag, CPrgDocDataGroup* documents,
                       const CCompileEnvironment* environment);
    CPrgCompileContext(const CPrgCompileContext&) = delete;
    CPrgCompileContext& operator=(const CPrgCompileContext&) = delete;

    // The counters back to 1, no default base class, both conversion-method tables cleared.
    void Reset();
    bool IsAborted() const { return abortFlag && abortFlag->load(std::memory_order_relaxed) != 0; }
    ICompileHelper* GetHelper() const { return environment->helper; }
    // 1 Java, 3 C++, 4 Go; 0 when the project type has no target-language block.
    int GetTargetLanguage() const;
    bool HasTargetTrait(std::uint64_t trait) const { return (environment->targetTraits & trait) != 0; }

    // The pass sequences (compile_driver.cpp).
    bool RunFrontEndPasses(CSourceFileCopies& copies, bool includeExcluded, CCompileOutput& output);
    void RunDeclarationPasses(CSourceFileCopies& copies);

    // Passes of the driver's own.
    // Copies every own, visible document before the passes change it (analysis-only compiles).
    void CopySourceDocuments(CSourceFileCopies& copies);
    // Message 304 for every basic type, keyword or operator the project type does not support.
    void CheckKeywordSupport();
    // Message 255 when the startup method found does not lie in the startup class.
    void CheckStartupMethodPlacement(const CCompileOutput& output);
    // Messages 436 and 8 for every key of "@独有标识" that more than one member declares.
    void CheckMemberConflicts();
    // The "@独有标识" keys of one element into the sorted keys and the parallel element list
    // (message 434 for a part that is no dotted name); the attribute is removed.
    void CollectExclusiveIds(CPrgElement* element, CMStringSortArray& keys, CMPtrArray& elements);

    const std::atomic<std::int64_t>* abortFlag;
    CPrgDocDataGroup* documents;
    const CCompileEnvironment* environment;
    CCompileDocWalker walker;
    CPrgElement* defaultBaseClass = nullptr;
    std::uint64_t tempNameCounter = 1;
    std::uint64_t generatedNameCounter = 1;
    std::uint64_t flowStamp = 1;
    CPrgElement* toTextMethods[kConversionTypeCount] = {};    // basic type i to text
    CPrgElement* fromTextMethods[kConversionTypeCount] = {};  // text to basic type i
};

// Runs the front end over the context's documents; true when the compile succeeded: no abort was asked
// and the compile helper counted no error. In an analysis-only compile (the environment holds a
// source-information list) the list receives one record per own document when the compile succeeded.
bool CompilePrograms(CPrgCompileContext& context, bool includeExcluded, CCompileOutput& output);
