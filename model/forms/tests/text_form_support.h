// Helpers of the text form tests: UTF-8 views of texts for readable failures, a dump of a document's
// tree, and loading or writing a document's text in one call.
#pragma once

#include <string>

#include "base/ptr_array.h"
#include "model/prg_doc_data.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

inline std::string U8(const WCHAR* text) { return Utf16ToUtf8(text, wcslen(text)); }
inline std::u16string U16(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// One line per element, indented by depth, with what the text form carries: kind, name, method type,
// modifiers, type, value, line text, edit flags and information, attribute records (ids, marks and
// positions are not part of it); the two child groups follow as "0:" and "1:".
inline void DumpGroup(const CPrgElementGroup& group, int depth, std::string& out) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        const CPrgElement* e = group.GetAt(i);
        out += std::string(depth * 2, ' ') + std::to_string(e->GetKind()) + " [" + U8(e->GetName()) + "] m" +
               std::to_string(e->GetMethodType()) + " f" + std::to_string(e->GetModifiers()) + " t[" +
               U8(e->GetDataTypeText()) + "] v[" + U8(e->GetValueText()) + "] l[" + U8(e->GetLineText()) +
               "] e" + std::to_string(e->GetEditFlags());
        for (int w = 0; w < kPrgEditInfoWords; ++w) out += "," + std::to_string(e->GetEditInfo()[w]);
        for (std::int64_t a = 0; a < e->GetAttributeCount(); ++a) {
            const CPrgAttribute* record = e->GetAttributeAt(a);
            out += " @{" + U8(record->GetName()) + "=" + U8(record->GetValue()) + "/" +
                   std::to_string(record->GetFlags()) + "}";
        }
        out += "\n";
        for (int which = 0; which < 2; ++which) {
            if (const CPrgElementGroup* child = e->GetChildGroupIfAny(which)) {
                out += std::string(depth * 2 + 1, ' ') + std::to_string(which) + ":\n";
                DumpGroup(*child, depth + 1, out);
            }
        }
    }
}

inline std::string DumpTree(const CPrgDocData& doc) {
    std::string out;
    DumpGroup(doc.GetTopGroup(), 0, out);
    return out;
}

inline std::string WriteText(CPrgDocData& doc) {
    CWString text;
    doc.WriteSourceText(text);
    return U8(text.GetText());
}

// Loads the UTF-8 text into a new document of the text kind; the report goes to *report when given.
inline CPrgDocData* LoadText(const std::string& text, bool* ok, std::string* report = nullptr) {
    auto* doc = new CPrgDocData(kPrgDocKindText);
    doc->Clear();
    CWString reportText;
    *ok = doc->LoadFromSourceText(U16(text).c_str(), &reportText);
    if (report) *report = U8(reportText.GetText());
    return doc;
}

// Owns one reference to a document.
struct DocHolder {
    CPrgDocData* doc;
    explicit DocHolder(CPrgDocData* d) : doc(d) {}
    ~DocHolder() {
        if (doc) doc->Release();
    }
    DocHolder(const DocHolder&) = delete;
    DocHolder& operator=(const DocHolder&) = delete;
    CPrgDocData* operator->() const { return doc; }
};
