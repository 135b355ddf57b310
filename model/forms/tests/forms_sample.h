// The shared sample program with every stored field set somewhere, for the tests of the stored forms:
// modifiers, types, values, multi-line comments, attribute records with ids and hidden values, marks,
// edit state, embedded code lines, an ordinary comment line and the start class.
#pragma once

#include "base/mem.h"
#include "model/prg_doc_data.h"
#include "model/tests/sample_document.h"

struct FormsSample : SampleDocument {
    CPrgElement* commentLine;
    CPrgElement* codeLines[3];  // "@begin", a line of target code, "@end"
    CPrgElement* startClass;

    FormsSample() {
        classA->SetModifiers(PRG_MOD_PUBLIC);
        classA->SetValueText(u"基础.类");
        classA->SetEditFlags(PRG_EDIT_FOLDED);
        classA->GetMarks().Append(new CPrgElementMark(4, u"书签", 7, u"第一", u"第二"));
        vars[0]->SetModifiers(PRG_MOD_PUBLIC | PRG_MOD_STATIC);
        vars[0]->SetEditFlags(PRG_EDIT_RUN_COLLAPSED);
        vars[0]->SetValueText(u"0x10");
        vars[1]->AddAttribute(u"@属性变量", u"真");
        constant->SetDataTypeText(u"文本型");
        constant->SetValueText(u"\"引号\\n\"");
        constant->SetLineText(u"说明\n第二行");
        constant->SetEditFlags(PRG_EDIT_ONE_ROW);
        method->SetModifiers(PRG_MOD_PUBLIC);
        method->SetDataTypeText(u"整数[]");
        method->SetValueText(u"返回说明");
        method->AddAttribute(u"@文档", u"帮助")->SetFlags(PRG_ATTR_RECORD_HIDDEN);
        method->AddAttribute(u"@嵌入式方法", u"")->SetId(0x80000025);
        method->SetEditFlags(PRG_EDIT_ONE_ROW);
        std::uint32_t* info = method->GetEditInfo();
        info[0] = 1;
        info[1] = 0x7FFF;
        info[3] = 0xDEADBEEF;
        params[0]->SetDataTypeText(u"整数");
        ifStatement->SetEditFlags(PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED);
        ifStatement->SetLineText(u"注释");
        CPrgElementGroup& top = doc->GetTopGroup();
        commentLine = top.AppendTextLine(u"// 普通");
        codeLines[0] = top.AppendTextLine(u"@begin");
        codeLines[1] = top.AppendTextLine(u"    代码();");
        codeLines[2] = top.AppendTextLine(u"@end");
        startClass = top.InsertNewElement(kPrgKindClass, top.GetCount());
        startClass->SetName(u"启动类");
        startClass->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0)->SetName(u"启动方法");
        doc->RenumberLines();
    }
};

// The document's binary form.
inline CMMem SaveBinary(CPrgDocData& document, std::uint32_t streamFlags = 0) {
    CMMem bytes;
    CMemoryOutputStream stream(bytes);
    stream.SetFlags(streamFlags);
    EXPECT_TRUE(document.SaveBinaryForm(stream) && stream.Flush());
    return bytes;
}

// A new document of the kind read from the bytes, or null (with the stream's error code in *error).
inline CPrgDocData* LoadBinary(const CMMem& bytes, int kind, int* error = nullptr,
                               std::uint32_t streamFlags = 0) {
    auto* document = new CPrgDocData(kind);
    CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
    stream.SetFlags(streamFlags);
    const bool loaded = document->LoadBinaryForm(stream, nullptr);
    if (error) *error = stream.GetErrorCode();
    if (loaded) return document;
    document->Release();
    return nullptr;
}
