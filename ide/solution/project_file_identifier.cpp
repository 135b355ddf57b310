// The project type identifier of a project file.
#include "ide/solution/project_file_identifier.h"

#include "base/name_rules.h"
#include "base/text_property_table.h"

const WCHAR* ReadProjectFileIdentifier(const WCHAR* path, CWString& out) {
    out.Free();
    CSortedTextPropertyTable table;
    if (!table.LoadFile(path) || table.GetInt(u"doc_format_version", 0) != 1) return out.GetText();
    const WCHAR* identifier = table.GetValue(u"project_identifier", nullptr);
    if (IsDottedAsciiIdentifier(identifier)) out.Assign(identifier);
    return out.GetText();
}
