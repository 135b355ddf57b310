// The attribute pass of a server build: the "@服务器.…" attributes of every element are checked, the
// CGO switch, the Go versions and the attached files are taken into the build, and what the generator
// still needs (imports and Go tags) stays on the element.
#include <algorithm>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "model/literal_classify.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_import_rules.h"
#include "platforms/server/go_module_path.h"
#include "platforms/server/go_version.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_attribute_table.h"
#include "platforms/server/server_message_table.h"
#include "port/wide_crt.h"

namespace {

// Sorts each attribute of an element by the id its name has in the attribute table, checks its
// place and value, and drops it from the element unless it is still needed there.
// CheckServerAttributes drives the pass and hands each value to its checker. The checkers share
// build-wide state: the CGO setting with the element that set it first, the attached-file list and
// the cached default imports. This state adds up over calls, so conflicts and duplicates are
// judged against elements seen earlier. The SDK has to be located first, as its version and
// package list are read here.
enum ServerAttributeId : int {
    kAttrGoVersion = 1,
    kAttrImport = 2,
    kAttrAttachedFiles = 3,
    kAttrGoTag = 5,
    kAttrCgo = 6,
};

// Matches by name and hash. The result 0 means the attribute is not in the table, as no row before
// the terminating one has that id.
int ServerAttributeIdOf(const CPrgAttribute* attribute) {
    for (int i = 0; i < kServerAttributeCount; ++i)
        if (attribute->HasName(ServerAttributeTable[i].name, ServerAttributeTable[i].hash))
            return static_cast<int>(ServerAttributeTable[i].id);
    return 0;
}

std::u16string Trim(std::u16string_view text) {
    // Only blanks and tabs count, not line breaks: "  a b " has first 2 and last 4, so three
    // units, "a b", are kept.
    const std::size_t first = text.find_first_not_of(u" \t");
    // Text of blanks alone has to leave here, since substr would throw on npos.
    if (first == std::u16string_view::npos) return {};
    return std::u16string(text.substr(first, text.find_last_not_of(u" \t") + 1 - first));
}

// The entries of a list value: separated by "," or line breaks, trimmed, empty ones left out.
std::vector<std::u16string> SplitEntries(const WCHAR* value) {
    std::vector<std::u16string> entries;
    const std::u16string_view text(value);
    // The bound includes text.size(), where substr still gives an empty entry. Setting start to
    // end + 1 then passes the bound and ends the loop. "a, ,b" gives "a" and "b"; an empty value
    // gives no entries.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of(u",\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string entry = Trim(text.substr(start, end - start));
        if (!entry.empty()) entries.push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

// The part before ">" and the part after it (empty without one).
std::u16string BeforeArrow(const std::u16string& entry) { return Trim(entry.substr(0, entry.find(u'>'))); }

// "a.b.c", each part digits only.
bool IsThreePartVersion(const std::u16string& text) {
    int dots = 0;
    bool digit = false;
    for (char16_t ch : text) {
        if (ch == u'.') {
            // A dot needs a digit before it, so ".1.2" and "1..2" fail here.
            if (!digit) return false;
            ++dots;
            digit = false;
        } else if (ch >= u'0' && ch <= u'9') {
            digit = true;
        } else {
            return false;
        }
    }
    // The digit flag was cleared by the last dot, so "1.21." fails while "1.21.1" passes; "1.21"
    // fails with one dot.
    return dots == 2 && digit;
}

// The destination folder of an attached-file entry: blanks and one leading backslash (with the blanks
// after it) removed in front, one final backslash removed unless it follows a colon.
std::u16string AttachedDestination(std::u16string_view text) {
    std::u16string folder = Trim(text);
    if (!folder.empty() && folder[0] == u'\\') folder = Trim(std::u16string_view(folder).substr(1));
    // The size test keeps the index from wrapping on a one-unit text. "\data\" becomes "data",
    // while "c:\" keeps its backslash, because "c:" alone would mean the current folder of that
    // drive.
    if (folder.size() >= 2 && folder.back() == u'\\' && folder[folder.size() - 2] != u':') folder.pop_back();
    return folder;
}

bool IsPackageClassOrMethod(const CPrgElement* element) {
    const int kind = element->GetKind();
    return kind == kPrgKindPackage || kind == kPrgKindClass || kind == kPrgKindMethod;
}

// The parent is tested for null before its kind is read; a variable whose parent is not a class
// does not qualify.
bool IsDynamicMemberVariable(const CPrgElement* element) {
    const CPrgElement* parent = element->GetParent();
    return element->GetKind() == kPrgKindVariable && !element->IsStatic() && parent &&
           parent->GetKind() == kPrgKindClass;
}

}  // namespace

void CPSCompiler::CheckServerAttributes(CPrgElement* element) {
    // Runs from the last attribute to the first, so that removing one does not shift those still
    // to be visited.
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        const int id = ServerAttributeIdOf(attribute);
        // Stays false for attributes used up by this pass and for misplaced ones; both are removed
        // below, after their value or name has been used.
        bool keep = false;
        if ((id == kAttrGoVersion || id == kAttrImport || id == kAttrAttachedFiles || id == kAttrCgo) &&
            !IsPackageClassOrMethod(element)) {
            ReportServerMessage(this, element, kPsMsgAttributePlacement, attribute->GetName());
        } else if (id == kAttrCgo) {
            CheckCgoAttribute(element, attribute);
        } else if (id == kAttrGoVersion) {
            CheckGoVersionAttribute(element, attribute);
        } else if (id == kAttrImport) {
            keep = CheckImportAttribute(element, attribute);
        } else if (id == kAttrAttachedFiles) {
            AddAttachedFiles(element, attribute);
        } else if (id == kAttrGoTag) {
            keep = IsDynamicMemberVariable(element);
            if (!keep) ReportServerMessage(this, element, kPsMsgTagPlacement);
        } else {
            // Attributes of other origin stay, and so does the table's row with id 4, which has no
            // branch here.
            keep = true;
        }
        if (!keep) element->RemoveAttributes(i, 1);
    }
}

void CPSCompiler::CheckCgoAttribute(CPrgElement* element, const CPrgAttribute* attribute) {
    CWString value;
    const std::u16string text = Trim(go_gen::AttributePlainValue(attribute, value));
    // An attribute without text keeps this 1 and enables CGO; text that ParseBoolText does not
    // accept disables it.
    int parsed = 1;
    if (!text.empty() && !ParseBoolText(text.c_str(), static_cast<std::int64_t>(text.size()), &parsed))
        parsed = 0;
    const int state = parsed ? kCgoEnabled : kCgoDisabled;
    // The first element seen decides for the whole build. A later one that disagrees changes
    // nothing, but both elements are reported so that the user can find each side.
    if (m_cgoState == kCgoUnset) {
        m_cgoState = state;
        m_cgoElement = element;
    } else if (m_cgoState != state) {
        ReportServerMessage(this, element, kPsMsgCgoConflict);
        ReportServerMessage(this, m_cgoElement, kPsMsgCgoConflictOther);
    }
}

void CPSCompiler::CheckGoVersionAttribute(CPrgElement* element, const CPrgAttribute* attribute) {
    CWString value;
    const std::u16string text = Trim(go_gen::AttributePlainValue(attribute, value));
    GoVersion required;
    // The shape is tested before parsing, so "1.21" is refused here whatever ParseGoVersion would
    // accept.
    if (!IsThreePartVersion(text) || !ParseGoVersion(text.c_str(), false, required)) {
        ReportServerMessage(this, element, kPsMsgInvalidGoVersion, text.c_str());
        return;
    }
    // An equal version is enough. A requirement that is met is mentioned only when
    // m_reportSdkRequirements is set.
    if (CompareGoVersion(m_sdk.GetVersion(), required) >= 0) {
        if (m_reportSdkRequirements)
            ReportServerMessage(this, element, kPsMsgMemberNeedsGoVersion, element->GetName(), text.c_str());
    } else {
        CWString sdk;
        ReportServerMessage(this, element, kPsMsgGoVersionTooLow, FormatGoVersion(m_sdk.GetVersion(), sdk),
                            text.c_str());
    }
}

bool CPSCompiler::CheckImportAttribute(CPrgElement* element, const CPrgAttribute* attribute) {
    CWString value;
    const std::vector<std::u16string>& defaults = GetDefaultImports();
    for (const std::u16string& entry : SplitEntries(go_gen::AttributePlainValue(attribute, value))) {
        // Only the path is checked; a name after ">" is left unexamined here.
        const std::u16string path = BeforeArrow(entry);
        if (!IsValidModulePath(path.c_str())) {
            ReportServerMessage(this, element, kPsMsgInvalidImportPath, path.c_str());
            // One bad path ends the check, and the caller then removes the whole attribute, valid
            // entries included.
            return false;
        }
        // Naming a default package is reported but does not reject the attribute.
        if (std::find(defaults.begin(), defaults.end(), path) != defaults.end())
            ReportServerMessage(this, element, kPsMsgStandardPackageImplied, path.c_str());
    }
    return true;
}

void CPSCompiler::AddAttachedFiles(CPrgElement* element, const CPrgAttribute* attribute) {
    CWString value;
    for (const std::u16string& entry : SplitEntries(go_gen::AttributePlainValue(attribute, value))) {
        CWString source;
        ResolveElementPath(element, BeforeArrow(entry).c_str(), source);
        // An entry whose source resolves to an empty path is skipped without a message.
        if (source.IsEmpty()) continue;
        std::u16string text = source.GetText();
        const std::size_t arrow = entry.find(u'>');
        const std::u16string destination =
            arrow == std::u16string::npos ? std::u16string()
                                          : AttachedDestination(std::u16string_view(entry).substr(arrow + 1));
        // Source and destination form one text: with the source resolved to "d:\p\x.txt", the
        // entry "x.txt > \data\" is stored as "d:\p\x.txt>data".
        if (!destination.empty()) text += u">" + destination;
        bool known = false;
        // The whole text is compared without regard to case, so one source with two destinations
        // gives two entries. For a repeat, the element that named it first stays recorded.
        for (const AttachedFileEntry& existing : m_attachedFiles)
            known = known || _wcsicmp(existing.text.c_str(), text.c_str()) == 0;
        if (!known) m_attachedFiles.push_back({std::move(text), element});
    }
}

const WCHAR* CPSCompiler::ResolveElementPath(const CPrgElement* element, const WCHAR* path,
                                             CWString& out) const {
    CWString stored(path ? path : u"");
    for (WCHAR* p = stored.GetBuffer(); p && *p; ++p)
        if (*p == u'/') *p = u'\\';
    const WCHAR* text = stored.GetText();
    // Without an element, or for an empty or absolute path or one starting with "*" or "?", the
    // element's folder plays no part.
    if (!element || !*text || *text == u'*' || *text == u'?' || IsAbsolutePath(text))
        return ResolvePath(text, out);
    const CPrgDocDataGroupEntry* entry =
        m_documents ? m_documents->FindEntryByDocData(element->GetDocument()) : nullptr;
    // When the element's document is not in the group there is no folder to join, so the path is
    // returned as given, with backslashes.
    if (!entry) {
        out = std::move(stored);
        return out.GetText();
    }
    CWString folder;
    ExtractFolderPath(entry->path, folder);
    CWString joined;
    MakeAbsolutePath(folder.GetText(), text, joined);
    out = std::move(joined);
    // The pointer leads into out and holds only while the caller leaves out unchanged.
    return out.GetText();
}

const std::vector<std::u16string>& CPSCompiler::GetDefaultImports() {
    // Asked for once the SDK is located, so the list fits the Go version in use.
    if (m_defaultImports.empty()) m_defaultImports = DefaultGoImports(m_sdk.GetStandardPackages());
    return m_defaultImports;
}
