// The public interface of a program document as text for the IDE's documentation tools: one JSON object
// of the package with its public classes and members, or Markdown sections for the knowledge-base export.
#pragma once

#include "base/wstring.h"

class CAddDocInterfaceInfoParam;
class CPrgDocData;
class CPrgElement;

// Appends Markdown of every validly named class when a parameter object is given (its package name and
// description are set first), else the JSON object of the package and "\r\n". Nothing is appended unless
// the document starts with a package named by one whole dotted name and holds a validly named class.
void BuildInterfaceDescription(const CPrgDocData& data, CWString& out, CAddDocInterfaceInfoParam* param);
// Appends the JSON object of the element (and of its public members) with its braces at the indent.
void WriteElementJson(const CPrgDocData& data, const CPrgElement& element, CWString& out, const WCHAR* indent);
// Appends the Markdown of the element (a class with its public members); false when it cannot be
// described (kind outside package to method, a name that is not one whole dotted name, no qualified name).
bool WriteElementMarkdown(const CPrgDocData& data, const CPrgElement& element, CWString& out,
                          const CAddDocInterfaceInfoParam* param);
