// The wrapper program of a type library: one class per COM type whose methods call the COM members by
// name through the runtime's COM object class, in a program document of the structured kind.
#pragma once

#include <string>
#include <vector>

#include "platforms/windows/plugin/pw_com_type_reader.h"

class CPrgDocData;
class CPrgElement;

// The check boxes that choose the classes of a library.
struct ComWrapperOptions {
    bool keepInternal = false;  // restricted classes
    bool keepHidden = false;
    bool keepNonCreatable = false;
};

// The records of the library's classes the options take, in library order; the texts of those that
// cannot be read go to failures.
void CollectWrapperRecords(CTypeLib& library, const ComWrapperOptions& options, COMTypeRecordList& records,
                           std::vector<std::u16string>& failures);

// Fills the class element with the wrapper of records[index]; the list may grow (referenced types).
void GenerateWrapperClass(CPrgElement& element, COMTypeRecordList& records, std::size_t index,
                          const TLIBATTR& library, bool outputNames, std::vector<std::u16string>& failures);

// Empties the document and writes the package (named after the first record, with the manifest file
// as "@视窗.外部清单文件" when there is one), a class per record and the lines of the failure list.
void BuildWrapperProgram(CPrgDocData& document, COMTypeRecordList& records, const TLIBATTR& library,
                         bool outputNames, const std::u16string& manifestFile,
                         std::vector<std::u16string> failures);
