// The find bar's output as lines ("clear <tab>", "<tab> <text>") and status texts, for the find tests.
#pragma once

#include <string>
#include <vector>

#include "ide/find/find_form.h"
#include "ide/tests/viewer_doc_provider.h"

class RecordingFindOutput : public IFindOutput {
public:
    void ClearFindResults(int tab) override { lines.push_back("clear " + std::to_string(tab)); }
    void WriteFindResult(int tab, const WCHAR* text) override {
        lines.push_back(std::to_string(tab) + " " + LogText(text));
    }
    void SetStatusText(const WCHAR* text) override { status.push_back(LogText(text)); }

    std::vector<std::string> lines, status;
};
