// The part of a platform's compile helper that the program model calls: writing a literal in the
// target language's form.
#pragma once

#include "base/wstring.h"

class ICompileHelper {
public:
    // The target language's form of a literal of the basic type (keyword-table id), written into out
    // or returned as another text; null or an empty text when there is nothing to write.
    virtual const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) = 0;

protected:
    ~ICompileHelper() = default;
};
