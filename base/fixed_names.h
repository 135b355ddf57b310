// Fixed names known to several subsystems: the keys of module definition files and the output name
// that the design-content method of a designable class must bear.
#pragma once

#include "base/hashed_text.h"

inline constexpr HASHED_TEXT kModuleKeyProjectIdentifier = MakeHashedText(u"project_identifier");
inline constexpr HASHED_TEXT kModuleKeyBase = MakeHashedText(u"base");  // a basic module
inline constexpr HASHED_TEXT kModuleKeyDiscard = MakeHashedText(u"discard");
inline constexpr HASHED_TEXT kModuleKeyName = MakeHashedText(u"name");
inline constexpr HASHED_TEXT kModuleKeyVersion = MakeHashedText(u"version");
inline constexpr HASHED_TEXT kModuleKeyExplain = MakeHashedText(u"explain");
inline constexpr HASHED_TEXT kModuleKeyAuthor = MakeHashedText(u"author");
inline constexpr HASHED_TEXT kModuleKeyDependence = MakeHashedText(u"dependence");
inline constexpr HASHED_TEXT kModuleKeyUniqueMark = MakeHashedText(u"unique_mark");
inline constexpr HASHED_TEXT kModuleKeyFileFilter = MakeHashedText(u"file.filter");
inline constexpr HASHED_TEXT kModuleKeyFileName = MakeHashedText(u"file.name");

inline constexpr HASHED_TEXT kDesignContentMethodName = MakeHashedText(u"QuarrGetDesignContent");
