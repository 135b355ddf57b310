// Program documents on disk: the form follows the file's extension ("tcq" a component program, "tsq"
// the text form, anything else the binary form); opening a component program gives the full program
// packed inside it.
#pragma once

#include "model/prg_doc_data.h"

// 2 for "tcq", 1 for "tsq" (any case), 0 for any other extension or none.
int GetPrgDocKindOfPath(const WCHAR* path);

// *outDocument becomes a document with one reference for the caller: existingDocument when it is a
// program document (the file is not read), else one read from the file. A component program is
// unpacked into a new binary-form document and the component document released. False for an empty
// path, a file that cannot be opened or read, and a component program that cannot be unpacked; then
// *reason, when given, says why (the text form's report names the lines).
bool LoadPrgDocDataFromFile(const WCHAR* path, CComObject* existingDocument, CPrgDocData** outDocument,
                            CWString* reason = nullptr);

// The full program that a component program's packed bytes carry (as a new binary-form document;
// declarations found in the interface document by id take its source positions). The bytes are decoded
// where they lie and used up (the pages read go back to the system while the program is read). False
// when they cannot be unpacked.
bool UnpackPackedProgram(CMMem& packed, const CPrgDocData* interfaceDocument, CPrgDocData** out);

// Writes the document in the form the path's extension chooses: its own form, a copy of it in the other
// source form, or the component program made from it. A component program's document is saved only as
// a component program. The bytes go to a temporary file beside the target that is flushed and renamed
// into place, so that a failed save leaves the old file as it was.
bool SavePrgDocDataToFile(CPrgDocData& document, const WCHAR* path);
