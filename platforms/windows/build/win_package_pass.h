// What the package pass of a Windows build keeps across its documents for the project files: the
// classes in base-class-first order with their static-data writers, the two sorted class lists, the
// package headers written, the file names taken and a component DLL's interface program.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/mem.h"
#include "model/gen_code_writer.h"
#include "platforms/windows/cppgen/class_orderings.h"

struct WinPackagePass {
    std::vector<CPrgElement*> classOrder;
    std::vector<std::unique_ptr<CGenCodeWriter>> staticDataWriters;  // one per class, same places
    CClassElementArraySortByPackageOutName byPackageName;
    CClassElementArraySortByInstanceDependenceNumber byInstanceDepth;
    std::vector<std::u16string> packageHeaders;  // names without folder, in the order written
    // Component DLL: the interface program's attached-file text, whether the loader block was put into
    // an interface document, and the interface files made (relative to the interface folder).
    std::u16string interfaceAttachedFiles;
    bool loaderWritten = false;
    std::vector<std::u16string> interfaceFiles;
    // The interface files' stored forms, written together once all are made: the documents name one
    // loader, so either every file keeps its earlier build's loader name or every file is written anew.
    struct InterfaceWrite {
        std::u16string path;
        CMMem bytes;
        bool unchanged = false;  // the file holds the same document, its loader name aside
    };
    std::vector<InterfaceWrite> interfaceWrites;

    // The document name of a package's files: documents of one name (without case) are numbered
    // apart, the second with "_2", the third with "_3".
    std::u16string ClaimDocumentName(const std::u16string& name);

private:
    std::set<std::u16string> m_taken;  // lower-case names
};
