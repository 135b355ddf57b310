// The document-information services, until they are built: nothing is made and nothing is claimed.
#include "editor/info/doc_info_services.h"

void CollectClassList(CPrgDocData&, CMMem&, std::int64_t) {}

bool BuildInterfaceDescription(CPrgDocData&, CMMem&, std::int64_t) { return false; }

bool BuildElementDescription(CPrgDocData&, std::int64_t, CWString&, std::int64_t) { return false; }

bool BuildElementHtmlDoc(CPrgDocData&, IGetDocItemHtmlHelper*, std::int64_t, CWString&) { return false; }

bool FindElementRemarkById(CPrgDocData&, std::int64_t, CWString&) { return false; }
