// A small program built through the group interface, shared by the model's tests: a package, two
// classes, a run of member variables and a constant, a method with parameters and nested statements.
#pragma once

#include "model/prg_doc_data.h"

struct SampleDocument {
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    CPrgElement* package;
    CPrgElement* classA;
    CPrgElement* comment;   // text line among the members
    CPrgElement* vars[3];   // run of member variables
    CPrgElement* constant;  // member constant after them
    CPrgElement* method;
    CPrgElement* params[2];
    CPrgElement* ifStatement;  // body: 如果 with an operand and a block
    CPrgElement* operand;
    CPrgElement* innerStatement;  // raw text in the block
    CPrgElement* localVar;        // in the block
    CPrgElement* lastStatement;   // after the 如果
    CPrgElement* classB;
    CPrgElement* getter;

    SampleDocument() {
        CPrgElementGroup& top = doc->GetTopGroup();
        package = top.GetAt(0);
        package->SetName(u"示例.包");
        classA = top.GetAt(1);
        classA->SetName(u"类甲");
        CPrgElementGroup* members = classA->GetChildGroup(1);
        comment = members->AppendTextLine(u"// 成员");
        for (int i = 0; i < 3; ++i) {
            vars[i] = members->InsertNewElement(kPrgKindVariable, members->GetCount());
            const char16_t* names[] = {u"甲", u"乙", u"丙"};
            vars[i]->SetName(names[i]);
            vars[i]->SetDataTypeText(u"整数");
        }
        constant = members->InsertNewElement(kPrgKindConstant, members->GetCount());
        constant->SetName(u"常量一");
        constant->SetValueText(u"1");
        method = members->InsertNewElement(kPrgKindMethod, members->GetCount());
        method->SetName(u"方法");
        CPrgElementGroup* parameters = method->GetChildGroup(0);
        for (auto*& p : params) p = parameters->InsertNewElement(kPrgKindVariable, parameters->GetCount());
        params[0]->SetName(u"参数一");
        params[1]->SetName(u"参数二");
        CPrgElementGroup* body = method->GetChildGroup(1);
        ifStatement = body->InsertNewElement(kPrgKindStatement, 0);
        ifStatement->SetName(u"如果");
        operand = ifStatement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
        operand->ResetWithName(u"条件");
        innerStatement = ifStatement->GetChildGroup(1)->AddStatementFormat(u"输出(%d)", 1);
        localVar = ifStatement->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 1);
        localVar->SetName(u"局部");
        lastStatement = body->AddStatementFormat(u"返回");
        classB = top.InsertNewElement(kPrgKindClass, top.GetCount());
        classB->SetName(u"类乙");
        getter = classB->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        getter->SetMethodType(kPrgMethodPropertyGetter);
    }
    ~SampleDocument() { doc->Release(); }
    SampleDocument(const SampleDocument&) = delete;
    SampleDocument& operator=(const SampleDocument&) = delete;
};
