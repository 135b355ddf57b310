// The outline of a program document for the IDE: one item for its package element and one for each
// package, class, constant, variable and method below it (classes are descended into, methods not).
#pragma once

#include <cstdint>

class CPrgDocData;
class CQDocStructInfo;

// A new outline (reference count 1) in *out, or null when the document does not begin with a package
// element or that package has no valid name. docKey is the document's key for the IDE; libraryDocument
// marks a document of a class library (it orders its classes before user classes). With publicOnly only
// the public interface is listed.
bool BuildStructInfo(CPrgDocData& data, std::int64_t docKey, bool libraryDocument, CQDocStructInfo** out,
                     bool publicOnly);
