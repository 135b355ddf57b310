// Whether a program class stands for one of the runtime library's classes: by the output name the
// generated code uses, or by the native name a class-library class carries.
#pragma once

class CPrgElement;

// The class or one of its bases has the runtime class's name (a RuntimeNameTable row) as output name.
bool IsKindOfRuntimeClass(const CPrgElement* classElement, int runtimeRow);
// The element's type is a class, not an array, of which IsKindOfRuntimeClass holds.
bool IsOfRuntimeClassType(const CPrgElement* element, int runtimeRow);
// The class or one of its bases carries the runtime class's name as its native (alternative) output name.
bool HasNativeRuntimeName(const CPrgElement* classElement, int runtimeRow);
