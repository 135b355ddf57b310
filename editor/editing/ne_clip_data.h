// The editor's clip of program elements: the bytes copied under the private clipboard format, which
// other running editors read back, and the text form that goes beside them. The layout is
// little-endian: version, language, partial-first, the element count, the element records (kind, id,
// parent id, the model's element record), then a content kind with attribute records or a text.
#pragma once

#include <cstdint>

#include "base/input_stream.h"
#include "base/mem.h"
#include "base/output_stream.h"
#include "base/wstring.h"

class CNEPrgViewerWnd;
class CPrgElement;
class CPrgElementGroup;
class CNEDocSetting;
struct ViewSelection;

inline constexpr std::int32_t kClipVersion = 26;
inline constexpr std::int32_t kClipLanguage = 2052;
inline constexpr WCHAR kClipFormatName[] = u"QuarrNESrcClip";

enum NEClipContentKind : std::int32_t { kClipContentNone = 0, kClipContentAttributes = 1, kClipContentText = 2 };

// What a clip holds once read: the elements in a free-standing group, the attribute records on a
// free-standing holder element, or a text.
class NEClipContent {
public:
    NEClipContent();
    ~NEClipContent();
    NEClipContent(const NEClipContent&) = delete;
    NEClipContent& operator=(const NEClipContent&) = delete;

    // The elements read, or those of the group handed to TakeElementsOf.
    CPrgElementGroup& Elements() { return *m_source; }
    // The elements to place are the group's (a group of a document: they move out of it as placed).
    void TakeElementsOf(CPrgElementGroup& group) { m_source = &group; }
    CPrgElement& AttributeHolder() { return *m_holder; }
    bool partialFirst = false;
    std::int32_t contentKind = kClipContentNone;
    CWString text;

private:
    CPrgElementGroup* m_elements;
    CPrgElementGroup* m_source;
    CPrgElementGroup* m_holderGroup;
    CPrgElement* m_holder;
};

// Writes the clip of the selection; text receives the piece of one cell when the selection holds one.
// False for an empty selection or a stream error.
bool WriteClipData(CNEPrgViewerWnd& view, const ViewSelection& selection, CBaseOutputStream& stream, CWString& text,
                   std::int64_t* elementBytes = nullptr, std::int64_t* elementCount = nullptr);
// The clip and its text: the cell piece, else the program text form of the clip's elements.
bool BuildClipData(CNEPrgViewerWnd& view, const ViewSelection& selection, CMMem& bytes, CWString& text);
// Every element of the group as a top-level record, nothing else.
bool WriteGroupAsClipData(CPrgElementGroup& group, CMMem& bytes);
// Reads count element records into the target group; a parent id must name an earlier record, which
// takes the element into its block. False, with the group's content undefined, on any fault.
bool ReadClipElements(CBaseInputStream& stream, std::int64_t count, CPrgElementGroup& target);
// Reads a whole clip; false for another version or language, a malformed record or trailing fault.
bool ReadClipData(const void* bytes, std::int64_t length, NEClipContent& out);
// The program text form of a group's elements, written as a text document with the save options.
void WriteElementsAsProgramText(CPrgElementGroup& group, const CNEDocSetting& setting, CWString& out);
