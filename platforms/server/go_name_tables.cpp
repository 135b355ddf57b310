// The Go name tables; names and hashes are compile-time constants.
#include "platforms/server/go_name_tables.h"

// Supplies constant data only; nothing here runs. The base type names stand at their type numbers,
// so their order must not change, and types 3 and 4 both map to "int". The array sizes come from
// the header: an entry too many does not compile, but one too few does and leaves an empty entry
// at the end. The header's extern declarations also give these constexpr tables external linkage,
// which they would lack without that include.
constexpr HASHED_TEXT GoBaseTypeNames[kGoBaseTypeCount] = {
    MakeHashedText(u"byte"),    MakeHashedText(u"int16"),   MakeHashedText(u"rune"),
    MakeHashedText(u"int"),     MakeHashedText(u"int"),     MakeHashedText(u"int64"),
    MakeHashedText(u"float32"), MakeHashedText(u"float64"), MakeHashedText(u"bool"),
    MakeHashedText(u"string"),
};

// The first 25 words are Go's keywords; then come names Go predeclares, which a program could
// legally redeclare and so hide, and last "_retval", which is no Go word but also stands in
// GoRuntimeNames. A new word needs kGoReservedWordCount raised with it.
constexpr TARGET_RESERVED_WORD GoReservedWords[kGoReservedWordCount + 1] = {
    {u"break", 0},    {u"default", 0},     {u"func", 0},       {u"interface", 0}, {u"select", 0},
    {u"case", 0},     {u"defer", 0},       {u"go", 0},         {u"map", 0},       {u"struct", 0},
    {u"chan", 0},     {u"else", 0},        {u"goto", 0},       {u"package", 0},   {u"switch", 0},
    {u"const", 0},    {u"fallthrough", 0}, {u"if", 0},         {u"range", 0},     {u"type", 0},
    {u"continue", 0}, {u"for", 0},         {u"import", 0},     {u"return", 0},    {u"var", 0},
    {u"bool", 0},     {u"byte", 0},        {u"comparable", 0}, {u"complex64", 0}, {u"complex128", 0},
    {u"float32", 0},  {u"float64", 0},     {u"int", 0},        {u"int8", 0},      {u"int16", 0},
    {u"int32", 0},    {u"int64", 0},       {u"rune", 0},       {u"string", 0},    {u"uint", 0},
    {u"uint8", 0},    {u"uint16", 0},      {u"uint32", 0},     {u"uint64", 0},    {u"uintptr", 0},
    {u"true", 0},     {u"false", 0},       {u"iota", 0},       {u"nil", 0},       {u"_retval", 0},
    {nullptr, 0},
};

// Each entry is one whole text, qualifier included, so "quarr" and "quarr.CObject" are separate
// entries.
constexpr HASHED_TEXT GoRuntimeNames[kGoRuntimeNameCount] = {
    MakeHashedText(u"quarr.CObject"),
    MakeHashedText(u"quarr.CUserApp"),
    MakeHashedText(u"quarr.CAppInstance"),
    MakeHashedText(u"quarr.IObject"),
    MakeHashedText(u"QuarrGetThis"),
    MakeHashedText(u"QuarrInit"),
    MakeHashedText(u"QuarrGetSuper"),
    MakeHashedText(u"QuarrClone"),
    MakeHashedText(u"QuarrOnAfterCopy"),
    MakeHashedText(u"QuarrSetThis"),
    MakeHashedText(u"quarr.Assert"),
    MakeHashedText(u"quarr.FatalError"),
    MakeHashedText(u"quarr.IsObject"),
    MakeHashedText(u"quarr.CheckClass"),
    MakeHashedText(u"quarr.IsInstanceOf"),
    MakeHashedText(u"quarr.CnvObj"),
    MakeHashedText(u"quarr.CnvBase"),
    MakeHashedText(u"_OnInitExtra"),
    MakeHashedText(u"_OnAfterCopyExtra"),
    MakeHashedText(u"quarr.G_objApp"),
    MakeHashedText(u"_retval"),
    MakeHashedText(u"pobjThis"),
    MakeHashedText(u"quarr"),
};

// GoReservedWords is handed over without a count, so its null last row has to stay.
constexpr TARGET_LANGUAGE_INFO GoTargetLanguage{
    kTargetLanguageGo, GoReservedWords, {u".", u"", u"."}, {u"//", nullptr}};
