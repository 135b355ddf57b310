// The settings prompter of the tests: answers from a script, and a record of what was asked and shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ide/settings/setting_prompter.h"

class CScriptedSettingPrompter final : public ISettingPrompter {
public:
    bool AskYesNo(const WCHAR* text, bool defaultYes) override {
        questions.emplace_back(text);
        defaults.push_back(defaultYes);
        if (answers.empty()) return defaultYes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowError(const WCHAR* text) override { errors.emplace_back(text); }
    void ShowInfo(const WCHAR* text) override { infos.emplace_back(text); }
    bool ChooseFile(bool save, const WCHAR* filter, const WCHAR* defaultExtension, const WCHAR* start,
                    CWString& result) override {
        fileStarts.emplace_back(start);
        fileFilters.emplace_back(filter);
        saves.push_back(save);
        return Answer(result);
    }
    bool ChooseFolder(const WCHAR* start, CWString& result) override {
        fileStarts.emplace_back(start);
        return Answer(result);
    }
    bool ChooseFont(const LOGFONTW& start, bool fixedPitchOnly, LOGFONTW& result) override {
        fixedPitch.push_back(fixedPitchOnly);
        result = start;
        return false;
    }

    std::deque<bool> answers;       // yes/no answers in turn; the default once they run out
    std::deque<std::u16string> files;  // chosen paths in turn; cancelled once they run out
    std::vector<std::u16string> questions, errors, infos, fileStarts, fileFilters;
    std::vector<bool> defaults, saves, fixedPitch;

private:
    bool Answer(CWString& result) {
        result.Free();
        if (files.empty()) return false;
        result.Assign(files.front().c_str());
        files.pop_front();
        return true;
    }
};
