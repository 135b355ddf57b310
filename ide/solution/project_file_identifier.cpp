// The project type identifier and the project name of a project file.
#include "ide/solution/project_file_identifier.h"

#include "base/name_rules.h"
#include "base/text_property_table.h"

namespace {

// The value of key in a project file of version 1 when accept takes it; otherwise out is emptied.
const WCHAR* ReadProjectFileValue(const WCHAR* path, const WCHAR* key, bool (*accept)(const WCHAR*),
                                  CWString& out) {
    out.Free();
    CSortedTextPropertyTable table;
    if (!table.LoadFile(path) || table.GetInt(u"doc_format_version", 0) != 1) return out.GetText();
    const WCHAR* value = table.GetValue(key, nullptr);
    if (value && accept(value)) out.Assign(value);
    return out.GetText();
}

}  // namespace

const WCHAR* ReadProjectFileIdentifier(const WCHAR* path, CWString& out) {
    return ReadProjectFileValue(path, u"project_identifier", IsDottedAsciiIdentifier, out);
}

const WCHAR* ReadProjectFileName(const WCHAR* path, CWString& out) {
    return ReadProjectFileValue(path, u"root_filter.name", IsValidName, out);
}
