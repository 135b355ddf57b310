// What the COM wrapper dialog does when OK is pressed, apart from its window: the checks of the fields,
// reading the type library (and making its registration-free manifest), and writing the wrapper
// program. Every failure names a message of the plug-in's table, its value and the field to focus.
#pragma once

#include <string>

#include "platforms/windows/plugin/pw_com_wrapper_program.h"

class CPrgDocData;

// Control ids of the dialog.
enum : int {
    kComIdOk = 1,
    kComIdCancel = 2,
    kComIdRegister = 3,
    kComIdOutputPath = 3002,
    kComIdLibraryFile = 3003,
    kComIdOutputChooser = 3008,
    kComIdIsOcx = 3009,
    kComIdTypeName = 3010,
    kComIdStatus = 3011,
    kComIdByName = 3012,
    kComIdByFile = 3013,
    kComIdLibraryChooser = 3014,
    kComIdManifest = 3015,
    kComIdKeepInternal = 3016,
    kComIdKeepHidden = 3017,
    kComIdKeepNonCreatable = 3018,
    kComIdOutputNames = 3019,
    kComIdHint = 3047
};

struct ComPackageInput {
    bool byName = true;
    std::u16string typeName;
    bool isOcx = false;
    std::u16string libraryFile;  // stored form ('\' separators)
    bool makeManifest = false;
    ComWrapperOptions options;
    bool outputNames = false;
    std::u16string outputPath;  // stored form
};

// A failure: the message id with its text values, and the control to focus (0 for none).
struct ComPackageFailure {
    int messageId = 0;
    std::u16string value;
    std::u16string value2;
    int focusId = 0;
};

// The output path as it is used: without a dot in its file name part it gets ".q".
std::u16string CompleteOutputPath(const std::u16string& path);

class CComPackageForm {
public:
    // mtProgram: the stored path of the manifest tool (bin\tools\mt of the installation).
    explicit CComPackageForm(std::u16string mtProgram) : m_mtProgram(std::move(mtProgram)) {}

    // Trims the fields, checks that the output path and the chosen name or file are not empty and
    // completes the output path; false with the failure.
    bool Check(ComPackageInput& input, ComPackageFailure& failure) const;
    // Reads the library, makes the manifest when asked and fills the document; false with the failure,
    // nothing written.
    bool Generate(const ComPackageInput& input, CPrgDocData& document, ComPackageFailure& failure) const;
    // Saves the document to the output path in the structured binary form.
    bool Save(const ComPackageInput& input, CPrgDocData& document, ComPackageFailure& failure) const;

private:
    bool MakeManifest(const ComPackageInput& input, std::u16string& manifestName,
                      ComPackageFailure& failure) const;

    std::u16string m_mtProgram;
};
