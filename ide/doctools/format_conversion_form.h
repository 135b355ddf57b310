// The program-format conversion dialog's state and checks without a window: the listed documents with
// their check marks, the chosen method (an item matches when its name ends with the method's source
// extension), the output folder, and the folder remembered while the IDE runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text_array.h"
#include "base/wstring.h"

class CAppMessages;

class CFormatConversionForm {
public:
    static constexpr int kListControl = 2166;
    static constexpr int kMethodBox = 2184;

    // The given files in their order, each checked when it matches the method.
    CFormatConversionForm(CAppMessages& messages, const CMTextArray& files, int method);

    static CWString& RememberedFolder();

    std::int64_t GetCount() const { return std::int64_t(m_items.size()); }
    const std::u16string& GetItemText(std::int64_t index) const { return m_items[std::size_t(index)]; }
    bool IsChecked(std::int64_t index) const { return m_checked[std::size_t(index)]; }
    void SetChecked(std::int64_t index, bool checked) { m_checked[std::size_t(index)] = checked; }
    int GetMethod() const { return m_method; }

    // A new method checks every item that matches it and unchecks every other.
    void SetMethod(int method);
    // "全选(&A)": every matching item checked, the others left; "全不选(&U)" and "清空(&R)".
    void CheckMatching();
    void UncheckAll();
    void Clear();
    // Adding needs a method (else a box and false). Empty paths and paths already listed (without
    // case) are skipped; the others are appended, checked when they match. Returns the number added.
    bool CanAdd();
    std::int64_t AddFiles(const std::vector<std::u16string>& paths);
    // The files of the method's kind below the folder, sub-folders included.
    std::int64_t AddFolder(const WCHAR* folder);

    // "生成(&O)": unmatched items unchecked; the result is the checked paths in list order. None: a box
    // and the list control; no method: a box and the method box. 0 when the dialog ends with OK.
    int Generate(const WCHAR* outputFolder);

    const CMTextArray& GetResult() const { return m_result; }

private:
    CAppMessages& m_messages;
    std::vector<std::u16string> m_items;
    std::vector<bool> m_checked;
    int m_method;
    CMTextArray m_result;
};
