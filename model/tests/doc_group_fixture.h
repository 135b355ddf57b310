// Documents for the document-group tests, built through the element groups: a package (or none) and
// top-level classes with base-class texts and attributes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

class DocGroupFixture : public testing::Test {
protected:
    ~DocGroupFixture() override {
        group.Clear();
        for (CPrgDocData* doc : documents) doc->Release();
    }

    // A new document whose only top-level element is a package of the name; none for a null name.
    CPrgDocData* NewDocument(const WCHAR* package) {
        auto* doc = new CPrgDocData(kPrgDocKindText);
        CPrgElementGroup& top = doc->GetTopGroup();
        top.RemoveElements(1, 1);
        if (package)
            top.GetAt(0)->SetName(package);
        else
            top.RemoveElements(0, 1);
        documents.push_back(doc);
        return doc;
    }

    static CPrgElement* AddClass(CPrgDocData* doc, const WCHAR* name, bool isPublic = true,
                                 const WCHAR* base = nullptr) {
        CPrgElementGroup& top = doc->GetTopGroup();
        CPrgElement* cls = top.InsertNewElement(kPrgKindClass, top.GetCount());
        cls->SetName(name);
        cls->SetModifiers(isPublic ? PRG_MOD_PUBLIC : 0);
        if (base) cls->SetValueText(base);
        return cls;
    }

    // A document of the package holding one class, added to the group.
    CPrgElement* AddDocumentWithClass(const WCHAR* package, const WCHAR* name, bool isPublic = true,
                                      const WCHAR* base = nullptr) {
        CPrgDocData* doc = NewDocument(package);
        CPrgElement* cls = AddClass(doc, name, isPublic, base);
        Add(doc);
        return cls;
    }

    void Add(CPrgDocData* doc) {
        CPrgDocDataGroupEntry entry;
        entry.data = doc;
        group.AddEntry(entry, true);
    }

    CPrgDocDataGroup group;
    std::vector<CPrgDocData*> documents;
};
