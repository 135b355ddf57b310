// COutTypeDialog: the editor of the project option out_types. It lists the project's output types with
// their descriptions, marks those the configured Go SDK cannot build, adds types chosen from the SDK's
// own target list and removes types; OK writes the list back into the option text.
#pragma once

#include <string>
#include <vector>

#include "base/text_array.h"
#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxChoice;
class wxListBox;
class wxStaticText;

class COutTypeDialog : public CMBaseDialog {
public:
    // optionText is read now and replaced when the dialog ends with OK. The SDK is looked for as a build
    // looks for it: the configured root, else the plug-in's data folder, else PATH.
    COutTypeDialog(CWString& optionText, wxWindow* parent, const WCHAR* dataFolder, const WCHAR* configuredRoot);

    wxListBox* TypeList() const { return m_typeList; }
    wxChoice* SystemChoice() const { return m_systemChoice; }
    wxChoice* ArchitectureChoice() const { return m_architectureChoice; }
    wxChoice* FeatureChoice() const { return m_featureChoice; }
    wxStaticText* FeatureLabel() const { return m_featureLabel; }

    // What the choices and buttons do; the toolkit's events call them.
    void OnSystemChanged();
    void OnArchitectureChanged();
    void AddChosenType();
    void RemoveSelectedType();

private:
    // OK: the listed types, joined by "; ", become the option text.
    void Accept();
    // The supported targets of the SDK, and the note on the default type; message boxes on failure.
    std::u16string LoadTargets(const WCHAR* dataFolder, const WCHAR* configuredRoot);
    void CreateControls(const std::u16string& defaultType);
    void FillSystems();
    void FillTypeList();
    void AppendType(const std::u16string& description, const std::u16string& typeText);
    int FindListedType(const std::u16string& typeText) const;

    CWString& m_optionText;
    CMTextArray m_targets;                   // the SDK's "system/architecture" lines with two parts or more
    std::vector<std::u16string> m_typeTexts;  // every type read or added, removed ones included
    std::vector<std::size_t> m_listedTypes;   // the type text of each list item
    wxListBox* m_typeList = nullptr;
    wxChoice* m_systemChoice = nullptr;
    wxChoice* m_architectureChoice = nullptr;
    wxChoice* m_featureChoice = nullptr;
    wxStaticText* m_featureLabel = nullptr;
};
