// A readable dump of a program tree for the model's tests: every stored field of every element, its
// attribute records, marks and child groups, so that two trees compare as two texts.
#pragma once

#include <cstdint>
#include <string>

#include "model/prg_doc_data.h"
#include "port/text_codec.h"

namespace doc_dump {

// Turns a program tree into indented text by mutual recursion: the group printer joins its
// elements in order, and the element printer writes one line of fields, then attribute lines, mark
// lines and its child groups. The walk starts at the document's top group with an empty indent.
// Strings go out in quotes as UTF-8 with line breaks written as \n and \r, so a multi-line value
// stays on its line. A string passed in must be null-terminated, because its length is found by
// scanning.
inline std::string Text(const WCHAR* text) {
    std::string out = "'";
    for (char c : Utf16ToUtf8(text, std::char_traits<char16_t>::length(text))) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "'";
}

// Declared ahead because the element and group printers call each other.
inline std::string Group(const CPrgElementGroup& group, const std::string& indent);

inline std::string Element(const CPrgElement& e, const std::string& indent) {
    std::string out = indent + "kind=" + std::to_string(e.GetKind()) + " id=" + std::to_string(e.GetId()) +
                      " method=" + std::to_string(e.GetMethodType()) +
                      " mod=" + std::to_string(e.GetModifiers()) + " type=" + Text(e.GetDataTypeText()) +
                      "#" + std::to_string(e.GetDataTypeHash()) + " name=" + Text(e.GetName()) + "#" +
                      std::to_string(e.GetNameHash()) + " value=" + Text(e.GetValueText()) +
                      " line=" + Text(e.GetLineText()) + " mark=" + std::to_string(e.GetBlockMark()) +
                      " edit=" + std::to_string(e.GetEditFlags()) + " info=";
    // The word count is fixed, so no length is written; the commas keep 1,23 apart from 12,3.
    for (int k = 0; k < kPrgEditInfoWords; ++k) out += std::to_string(e.GetEditInfo()[k]) + ",";
    out += " textline=" + std::to_string(e.GetTextFormLine()) + "\n";
    for (std::int64_t i = 0; i < e.GetAttributeCount(); ++i) {
        const CPrgAttribute* a = e.GetAttributeAt(i);
        out += indent + "  @ id=" + std::to_string(a->GetId()) + " flags=" + std::to_string(a->GetFlags()) +
               " name=" + Text(a->GetName()) + "#" + std::to_string(a->GetNameHash()) +
               " value=" + Text(a->GetValue()) + "\n";
    }
    for (std::int64_t i = 0; i < e.GetMarks().GetCount(); ++i) {
        const CPrgElementMark* m = e.GetMarks().GetMarkAt(i);
        out += indent + "  mark " + Text(m->GetName()) + " key=" + std::to_string(m->GetKey()) + " " +
               Text(m->GetFirstText()) + " " + Text(m->GetSecondText()) +
               " flags=" + std::to_string(m->GetKindFlags()) + "\n";
    }
    for (int which = 0; which < 2; ++which) {
        // A missing child group prints nothing, while an empty one still prints its flags line, so
        // the two cases differ in the text.
        if (const CPrgElementGroup* child = e.GetChildGroupIfAny(which)) {
            out += indent + "  group" + std::to_string(which) +
                   " flags=" + std::to_string(child->GetFlags()) + "\n";
            // Four more spaces put the child elements below their group line, which has two.
            out += Group(*child, indent + "    ");
        }
    }
    return out;
}

inline std::string Group(const CPrgElementGroup& group, const std::string& indent) {
    std::string out;
    for (std::int64_t i = 0; i < group.GetCount(); ++i) out += Element(*group.GetAt(i), indent);
    return out;
}

// The document's tree (its elements, not its counters or flags).
inline std::string Tree(const CPrgDocData& document) { return Group(document.GetTopGroup(), ""); }

}  // namespace doc_dump
