// The folder conversion dialog's checks and results without a window: the source and output folders,
// the method, the seven operation boxes with their describing lines, and the confirmation question.
#pragma once

#include "base/wstring.h"
#include "ide/doctools/folder_conversion.h"

class CAppMessages;

// The operation boxes in dialog order with their flags.
struct CFolderConversionBox {
    int controlId;
    int flag;
};
inline constexpr CFolderConversionBox kFolderConversionBoxes[] = {
    {2207, kConvertProgramDocuments}, {2206, kUpdateRecordedSuffixes}, {2200, kSolutionFilesToUtf8},
    {2201, kProjectFilesToUtf8},      {2202, kModuleFilesToUtf8},      {2204, kConfigFilesToUtf8},
    {2208, kTextSourcesToUtf8},
};

// What the start button leads to: the conversion, or the control that gets the focus after a box.
enum FolderConversionStart : int {
    kFolderConversionStart = 0,
    kFocusSourceFolder = 2203,
    kFocusOutputFolder = 2171,
    kFocusMethodBox = 2184,
    kStayInDialog = -1,
};

class CFolderConversionForm {
public:
    explicit CFolderConversionForm(CAppMessages& messages) : m_messages(messages) {}

    // The folder remembered while the IDE runs: the initial source folder.
    static CWString& RememberedFolder();

    // The checks of the start button on the entered values (method -1: none chosen, flags from the
    // boxes); every refusal shows its box first. A source folder that passes becomes the remembered one.
    // On kFolderConversionStart request holds the conversion to run.
    int Start(const WCHAR* source, const WCHAR* output, int method, int flags,
              CFolderConversionRequest& request);

    // The describing lines of the chosen operations, one per line.
    static const WCHAR* DescribeOperations(int flags, int method, CWString& out);

private:
    CAppMessages& m_messages;
};
