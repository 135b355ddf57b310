// Fuzzing statement lines: any bytes, decoded as a text file is, up to the first line break, are parsed
// as a statement of a method body. A statement that parses is rendered; that text must parse again and
// render to the same text (the fixed point of render and parse).
#include "fuzz/fuzz_support.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

std::u16string Render(const CPrgElement& statement) {
    CMMem buffer;
    statement.RenderStatementText(buffer, 0);
    const auto* units = reinterpret_cast<const char16_t*>(buffer.GetBlock());
    return units ? std::u16string(units, static_cast<std::size_t>(buffer.GetSize() / 2)) : std::u16string();
}

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

// The body of a method in a document that lives as long as the run.
CPrgElementGroup& Body() {
    static CPrgElementGroup* body = [] {
        auto* doc = new CPrgDocData(kPrgDocKindText);
        CPrgElement* method =
            doc->GetTopGroup().GetAt(1)->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
        return method->GetChildGroup(1);
    }();
    return *body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string line = InputAsText(data, size);
    line = line.substr(0, line.find_first_of(u"\r\n"));
    CPrgElementGroup& body = Body();
    CPrgElement* statement = body.InsertNewElement(kPrgKindStatement, 0);
    if (statement->SetStatementFromText(line.c_str()) == 0) {
        const std::u16string first = Render(*statement);
        CPrgElement* again = body.InsertNewElement(kPrgKindStatement, 1);
        const int message = again->SetStatementFromText(first.c_str());
        if (message != 0 || Render(*again) != first) {
            std::fprintf(stderr, "line:     %s\nrendered: %s\nagain:    %s (message %d)\n",
                         Utf8(line).c_str(), Utf8(first).c_str(), Utf8(Render(*again)).c_str(), message);
            FuzzFinding(message != 0 ? "a rendered statement does not parse"
                                     : "a rendered statement renders otherwise when parsed again");
        }
    }
    body.RemoveElements(0, body.GetCount());
    return 0;
}
