// The project document list the IDE lends a plug-in: the program documents a project compiles, with the
// project's type record; for a document outside any project, that document alone.
#pragma once

class CComQDocument;
class CProjectInstanceInfoSimpleImpl;
class CQProject;

// A new list with one reference for the caller; null without a project and a document.
CProjectInstanceInfoSimpleImpl* MakeProjectDocList(CQProject* project, CComQDocument* single);
