// Fixed words that code compares element and attribute names against directly, and the special "@"
// words with which a text line opens an embedded macro definition.
#pragma once

#include "base/hashed_text.h"
#include "base/lang_table.h"

// Element names with a fixed meaning.
extern const HASHED_TEXT kStartClassName;          // "启动类"
extern const HASHED_TEXT kStartMethodName;         // "启动方法"
extern const HASHED_TEXT kClassInitMethodName;     // "类_初始化"
extern const HASHED_TEXT kClassCleanupMethodName;  // "类_清理"

// Attribute names read directly by code.
extern const HASHED_TEXT kAttrNameExternalPackages;   // "@外部包"
extern const HASHED_TEXT kAttrNameConstantClass;      // "@常量类"
extern const HASHED_TEXT kAttrNameAlias;              // "@别名"
extern const HASHED_TEXT kAttrNameAliasType;          // "@别名类型"
extern const HASHED_TEXT kAttrNameValidRange;         // "@有效值范围"
extern const HASHED_TEXT kAttrNameTemplateBaseClass;  // "@模板基础类"
extern const HASHED_TEXT kAttrNameOutputName;         // "@输出名"
extern const HASHED_TEXT kAttrNameOutputToComponent;  // "@输出到部件"
extern const HASHED_TEXT kAttrNameDefaultValue;       // "@默认值"
extern const HASHED_TEXT kAttrNameInlineMethod;       // "@嵌入式方法"
extern const HASHED_TEXT kAttrNameExternalBaseClass;  // "@外部基础类"
extern const HASHED_TEXT kAttrNameDocument;           // "@文档"
extern const HASHED_TEXT kAttrNameMatchType;          // "@匹配类型"
extern const HASHED_TEXT kAttrNameMatchMethod;        // "@匹配方法"
extern const HASHED_TEXT kAttrNameRequiredType;       // "@需求类型"
extern const HASHED_TEXT kAttrNameExtensible;         // "@可扩展"
extern const HASHED_TEXT kAttrNameReturnValueType;    // "@返回值类型"
extern const HASHED_TEXT kAttrNameExtensionTable;     // "@扩展属性表"
extern const HASHED_TEXT kAttrNameCompileCondition;   // "@编译条件"
extern const HASHED_TEXT kAttrNameExclusiveId;        // "@独有标识"
extern const HASHED_TEXT kAttrNameTemplateImplClass;  // "@模板实现类"
extern const HASHED_TEXT kAttrNameNativeClass;        // "@本地类"
extern const HASHED_TEXT kAttrNameInsertableProgram;  // "@可插入程序类"
extern const HASHED_TEXT kAttrNameTypeConversion;     // "@类型转换"
extern const HASHED_TEXT kAttrNameVirtualMethod;       // "@虚拟方法"
extern const HASHED_TEXT kAttrNameGlobalClass;         // "@全局类"
extern const HASHED_TEXT kAttrNamePropertyVariable;    // "@属性变量"

// The special "@" words: rows of the name table's layout with only id, text, length and hash set.
inline constexpr int kSpecialAttrWordCount = 1;
inline constexpr int kSpecialAttrDefMacro = 0;  // "@def_macro"
extern const KEYWORD_INFO SpecialAttrWordTable[kSpecialAttrWordCount];

// When text begins with a special "@" word that is not continued by a name character, its id, with
// *outEnd after the word; otherwise -1 with *outEnd = text. outEnd may be null.
int MatchSpecialAttrPrefix(const WCHAR* text, const WCHAR** outEnd);
