// The one-character edit codes typing hands to InsertTextAt beside printable characters.
#pragma once

enum NEEditCode : int {
    kEditDeleteForward = 1,
    kEditRowBefore = 2,
    kEditRowAfter = 3,
    kEditRowOuter = 4,  // a new row after, at the outer level (a line break in multi-line cells)
    kEditBackspace = 8,
    kEditEnter = 13,
};

// Numbered edit actions that callers outside the keyboard run through DoEditAction.
enum NEEditAction : int {
    kEditActionIndent = 1,
    kEditActionUnindent = 2,
    kEditActionLineKind = 3,            // argument: the command, 11 to 14
    kEditActionCompileSelection = 4,    // argument: the compile request
    kEditActionDeclareVariables = 13,  // argument: the UndeclaredVarList
    kEditActionInsertProperty = 15,    // argument: the NewPropertyInfo
    kEditActionGeneratedMethod = 24,   // argument: the NEOverrideRequest
};
