// What every platform's mapping of a failed native build's output shares: the build's debug
// information and documents searched for elements and program names, the output's lines gathered into
// one message per element, and the identifiers of a text replaced by program names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/wstring.h"
#include "compiler/source_doc_index.h"

class CPrgDocDataGroup;
class CPrgElement;
class CPrgGroupDebugInfoObject;
class CResultSourceFileDebugInfo;
class IMessageOuter;

// The build's debug information and its documents; either may be null, and then nothing is found.
class CBuildOutputLookup {
public:
    CBuildOutputLookup(const CPrgGroupDebugInfoObject* debugInfo, const CPrgDocDataGroup* documents);

    // Whether the debug information holds any document or generated file.
    bool HasDebugInfo() const;
    const CPrgGroupDebugInfoObject* GetDebugInfo() const { return m_debugInfo; }
    // The element of the id in the document the generated file was made from; null when none.
    CPrgElement* FindFileElement(const CResultSourceFileDebugInfo& file, std::uint64_t id) const;
    // The name of the element whose output name this is; null when none or when it has no name.
    const WCHAR* FindNameOfOutName(const WCHAR* outName) const;

private:
    const CPrgGroupDebugInfoObject* m_debugInfo;
    const CPrgDocDataGroup* m_documents;
    CSourceDocIndex m_documentIndex;
};

// Whether the name has the form of a generated output name: "R" or "r", any character, then "_".
bool HasGeneratedNamePrefix(std::u16string_view name);

// The text with each identifier (a letter or "_" first, then letters, digits or "_") replaced by what
// replace gives for it, kept when that is null; a run that starts with a digit ("0x1F") is copied
// whole. Returns out's text.
const WCHAR* ReplaceIdentifiers(const WCHAR* text, const std::function<const WCHAR*(const std::u16string& name)>& replace,
                                CWString& out);

// The lines of a tool's output gathered into error messages: lines that follow each other and belong to
// one element give one message.
class CBuildMessageGatherer {
public:
    // The message text turned into program names; returns out's text.
    using Translate = std::function<const WCHAR*(const WCHAR* text, CWString& out)>;

    CBuildMessageGatherer(IMessageOuter& sink, Translate translate);
    // A line that named a place of a generated file. With an element, that element's message continues
    // with the text (the pending message of another element is reported first); without one, the whole
    // line goes into a message without element.
    void AddPlaceLine(CPrgElement* element, std::u16string_view text, std::u16string_view wholeLine);
    // Any other line: the pending message continues with it.
    void AddLine(std::u16string_view line);
    // Reports the pending message, if any, without its last line end.
    void Flush();

private:
    IMessageOuter& m_sink;
    Translate m_translate;
    CPrgElement* m_current = nullptr;
    std::u16string m_pending;
};
