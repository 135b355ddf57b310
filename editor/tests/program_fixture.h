// A program document's data loaded from text for the editor's document tests, with look-ups of its
// elements by name and its saved text form.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/output_stream.h"
#include "base/text_convert.h"
#include "editor/document/ne_prg_doc_data.h"

class ProgramDataTest : public ::testing::Test {
protected:
    // Replaces the program by the text and numbers its rows.
    void Load(const WCHAR* text) {
        CWString report;
        data.Clear();
        ASSERT_TRUE(data.LoadFromSourceText(text, &report)) << [&] { CMMem u = WideToUtf8(report.GetText()); return std::string(reinterpret_cast<const char*>(u.GetBlock()), std::size_t(u.GetSize())); }();
        data.RenumberLines();
    }
    // The first element of the kind with the name, in tree order (statements' operands skipped).
    CPrgElement* Find(const WCHAR* name, int kind) const {
        for (CPrgElement* e = data.GetTopGroup().GetCount() ? data.GetTopGroup().GetAt(0) : nullptr; e;
             e = e->NextInTreeOrder())
            if (e->GetKind() == kind && std::u16string(e->GetName()) == name) return e;
        ADD_FAILURE() << "no element of kind " << kind;
        return nullptr;
    }
    // The bytes of the text form as a save writes them.
    std::string Saved() {
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        EXPECT_TRUE(data.SaveToStream(stream) && stream.Flush());
        return std::string(reinterpret_cast<const char*>(bytes.GetBlock()), bytes.GetSize());
    }

    CNEPrgDocData data{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
};
