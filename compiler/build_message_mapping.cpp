// Element and name look-ups and message gathering for the build-output mappers of the platforms.
#include "compiler/build_message_mapping.h"

#include <utility>

#include "compiler/debug_info_object.h"
#include "model/compile/compile_helper.h"
#include "model/prg_element.h"

namespace {

constexpr int kErrorKind = 3;

bool IsIdentifierStart(WCHAR ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_'; }
bool IsIdentifierPart(WCHAR ch) { return IsIdentifierStart(ch) || (ch >= u'0' && ch <= u'9'); }

}  // namespace

CBuildOutputLookup::CBuildOutputLookup(const CPrgGroupDebugInfoObject* debugInfo, const CPrgDocDataGroup* documents)
    : m_debugInfo(debugInfo), m_documents(documents) {
    // Without documents the index stays unbuilt; both look-ups test m_documents first and return
    // null before touching it.
    if (m_documents) m_documentIndex.Build(*m_documents);
}

bool CBuildOutputLookup::HasDebugInfo() const {
    return m_debugInfo && m_documents &&
           (m_debugInfo->GetDocumentRecordCount() > 0 || m_debugInfo->GetGeneratedFileRecordCount() > 0);
}

CPrgElement* CBuildOutputLookup::FindFileElement(const CResultSourceFileDebugInfo& file, std::uint64_t id) const {
    // Id 0 stands for no element here, as it does in FindNameOfOutName.
    if (!m_documents || id == 0) return nullptr;
    const CDocName& document = file.GetDocName();
    return m_documentIndex.FindElement(*m_documents, document.text.GetText(), document.hash, id);
}

const WCHAR* CBuildOutputLookup::FindNameOfOutName(const WCHAR* outName) const {
    if (!m_debugInfo || !m_documents) return nullptr;
    std::uint64_t id = 0;
    const CPrgDebugInfo* record = m_debugInfo->FindIdByOutName(outName, &id);
    if (!record || id == 0) return nullptr;
    const CDocName& document = record->GetDocName();
    const CPrgElement* element = m_documentIndex.FindElement(*m_documents, document.text.GetText(), document.hash, id);
    return element && !IsEmptyText(element->GetName()) ? element->GetName() : nullptr;
}

bool HasGeneratedNamePrefix(std::u16string_view name) {
    // Just the first three characters count: "R1_x" passes, while "R12_x" fails because its third
    // character is "2".
    return name.size() >= 3 && (name[0] == u'R' || name[0] == u'r') && name[2] == u'_';
}

const WCHAR* ReplaceIdentifiers(const WCHAR* text, const std::function<const WCHAR*(const std::u16string& name)>& replace,
                                CWString& out) {
    const std::u16string_view source(text ? text : u"");
    std::u16string result;
    result.reserve(source.size());
    for (std::size_t i = 0; i < source.size();) {
        if (!IsIdentifierPart(source[i])) {
            result += source[i++];
            continue;
        }
        std::size_t end = i;
        while (end < source.size() && IsIdentifierPart(source[end])) ++end;
        // For "a1+0x1F" the words are "a1" and "0x1F". The first is offered to replace; the second
        // starts with a digit and is copied whole, so its "x1F" is never taken for a name.
        const std::u16string word(source.substr(i, end - i));
        i = end;
        const WCHAR* replacement = IsIdentifierStart(word[0]) ? replace(word) : nullptr;
        // The replacement is copied at once, so its pointer need not outlive the next call of
        // replace.
        result += replacement ? replacement : word.c_str();
    }
    // out is assigned only after the whole source has been read, so text may be out's own text.
    out.Assign(result.c_str());
    return out.GetText();
}

CBuildMessageGatherer::CBuildMessageGatherer(IMessageOuter& sink, Translate translate)
    : m_sink(sink), m_translate(std::move(translate)) {}

void CBuildMessageGatherer::AddPlaceLine(CPrgElement* element, std::u16string_view text, std::u16string_view wholeLine) {
    // Flush reports under m_current, so it must run before m_current changes. Null compares like
    // an element: successive lines without one share a message.
    if (element != m_current) Flush();
    m_current = element;
    AddLine(element ? text : wholeLine);
}

void CBuildMessageGatherer::AddLine(std::u16string_view line) {
    m_pending.append(line);
    m_pending.append(u"\r\n");
}

void CBuildMessageGatherer::Flush() {
    while (!m_pending.empty() && (m_pending.back() == u'\n' || m_pending.back() == u'\r')) m_pending.pop_back();
    // Blank lines alone give no message. m_current survives the flush, so lines added next by
    // AddLine still go to the same element. The class has no destructor that reports, so the last
    // message needs a final Flush call.
    if (m_pending.empty()) return;
    CWString translated;
    m_sink.OutputMessage(m_current, kErrorKind, m_translate(m_pending.c_str(), translated));
    m_pending.clear();
}
