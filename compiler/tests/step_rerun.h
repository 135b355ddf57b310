// For tests of a declaration step after the attribute pass: the program compiled, the compiling-data bits
// and native class names that the attribute pass derives from "@全局类", "@虚拟方法", "@嵌入式方法" and
// "@别名" set again from the records of every class and member (the step may have cleared some), and the
// step run again by itself, so that its messages stand apart from those of the other passes.
#pragma once

#include <string>
#include <vector>

#include "compiler/compile_message.h"
#include "compiler/tests/test_back_end.h"

class CPrgDocData;

void SetAttributeBits(CPrgDocData* document);

// A document of the package whose elements the program text writes, added to the project under the path.
CPrgDocData* LoadPackageText(CTestProject& project, const std::u16string& package,
                             const std::u16string& program, const std::u16string& path);

// Compiles the project, sets the bits in every document, resolves the base classes again (the step may
// have dropped some the first time) and gives class members back their method types, forgets the messages and
// runs the step; the messages of that run, each as "class.element: text" (the class alone for a class).
std::vector<std::u16string> RerunStep(CTestProject& project, void (CPrgCompileContext::*step)());

// A message as RerunStep shows it: the catalogue text of id with the arguments, on the element named.
template <typename... A>
std::u16string Shown(const std::u16string& element, int id, const A&... args) {
    CWString text;
    text.Format(GetCompileMessageText(id), args...);
    return element + u": " + text.GetText();
}
