// Documents with a class list for the solution pane's tests and benchmark: each document looks up by
// its file name what it answers (serial, class records, text kind) and counts the class lists it gave.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ide/tests/fake_doc_provider.h"

struct ClassListSpec {
    std::int64_t serial = 1;
    bool textKind = false;
    // Icon index and name of each record, in order.
    std::vector<std::pair<int, std::u16string>> records;
    int classListCalls = 0;
};

// The answers by file name; a file without an entry has serial 1 and no classes.
inline std::map<std::u16string, ClassListSpec>& ClassListSpecs() {
    static std::map<std::u16string, ClassListSpec> specs;
    return specs;
}

class ClassListDocument : public FakeDocument {
public:
    ClassListDocument() : FakeDocument(&kProgramRow) {}

    int GetDocKind() override { return Spec().textKind ? 1 : 0; }
    std::int64_t GetDocSerial() override { return Spec().serial; }
    BOOL HasNoNamedClass() override { return Spec().records.empty(); }
    void GetClassList(CMMem& buffer, std::int64_t) override {
        ClassListSpec& spec = Spec();
        ++spec.classListCalls;
        buffer.EmptyKeepingBlock();
        std::int64_t id = 1;
        for (const auto& [icon, name] : spec.records) {
            const CQDocClassListRecord record{id++, icon, 0, name.c_str()};
            buffer.Append(&record, sizeof(record));
        }
    }

private:
    ClassListSpec& Spec() {
        const std::u16string full = path.GetText();
        return ClassListSpecs()[full.substr(full.find_last_of(u'\\') + 1)];
    }
};

class ClassListDocProvider : public FakeDocProvider {
public:
    int CreateDocument(const WCHAR*, CComQDocument** document) override {
        *document = new ClassListDocument;
        return 0;
    }
};
