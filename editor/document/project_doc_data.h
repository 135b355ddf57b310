// The program data of a project's documents taken together: a CPrgDocDataGroup filled from the host's
// project document list, and the editor's project-level data attached to that list.
#pragma once

#include "port/win_types.h"

class CComQDocument;
class CPrgDocDataGroup;
class CPrgElement;
class CProjectInstanceInfoSimpleImpl;

// The type identifier of the editor's project-level data attached to a project document list.
inline constexpr const WCHAR* kNEProjectDataTypeId = u"tovik.qproject.ne.data.1";

// Adds one entry to the group for every document of the list that holds program data, in list order
// (other plug-ins' documents are skipped). projectData (may be null) receives the list's attached data
// when its type is the editor's (this version or newer), else null.
void CollectProjectDocData(const CProjectInstanceInfoSimpleImpl& list, void** projectData, CPrgDocDataGroup& group);

// The document of the list that holds the element: the group's entry for the element's program data
// gives the document's position in the list the group was collected from. Null when the element has no
// document, its document is not in the group, or the position is outside the list.
CComQDocument* FindDocumentOfElement(const CPrgDocDataGroup& group, const CProjectInstanceInfoSimpleImpl& list,
                                     const CPrgElement& element);
