// Functions of the toolkit library (GTK and its base libraries) found by name in the running process.
// The window layer already links the toolkit, so the few calls the program makes past its window
// classes are looked up there instead of compiling against the toolkit's headers.
#pragma once

// The address of the named function, or null when no loaded library has it.
void* FindToolkitSymbol(const char* name);

template <typename F>
F ToolkitSymbol(const char* name) {
    return reinterpret_cast<F>(FindToolkitSymbol(name));
}
