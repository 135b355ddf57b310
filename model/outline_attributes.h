// The attribute records an element's outline item reads (its document category, its sort key's virtual,
// type-conversion and property flags, a class's global flag), found in one walk over the element's
// records: looking each up by name would walk them once per question.
#pragma once

#include "base/wstring.h"

class CPrgAttribute;
class CPrgElement;

struct OutlineAttributes {
    // The first record of each name, the one a look-up by name finds; null for none.
    explicit OutlineAttributes(const CPrgElement& e);

    const CPrgAttribute* document = nullptr;          // "@文档"
    const CPrgAttribute* virtualMethod = nullptr;     // "@虚拟方法"
    const CPrgAttribute* typeConversion = nullptr;    // "@类型转换"
    const CPrgAttribute* propertyVariable = nullptr;  // "@属性变量"
    const CPrgAttribute* globalClass = nullptr;       // "@全局类"
};

// Whether the record is there and its value reads as true.
bool ReadsTrue(const CPrgAttribute* record);
// The "category" entry of the text table in a "@文档" record (null for none), copied into out; the empty
// text without one.
const WCHAR* DocCategoryOf(const CPrgAttribute* document, CWString& out);
// 0 for a "@虚拟方法" record of 可覆盖 (or 0), 1 for 不可覆盖 (or 1); -1 otherwise or for none.
int VirtualMethodIndexOf(const CPrgAttribute* record);
// The element's first sort key in outline lists (CPrgElement::GetOutlineSortKey) from its records.
int OutlineSortKeyOf(const CPrgElement& e, const OutlineAttributes& records, bool libraryDocument);
