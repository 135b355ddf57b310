// The wide formatter writing into a target of the caller's choice: the formatted text is handed to a
// sink in pieces, in order, so a text type formats straight into its own storage.
#pragma once

#include <cstddef>

#include "port/wide_format.h"

class CWideFormatSink {
public:
    // The next n units of the formatted text; n is never 0.
    virtual void Put(const char16_t* units, std::size_t n) = 0;

protected:
    ~CWideFormatSink() = default;
};

// Formats into sink; returns the number of units handed over. A null format hands over nothing.
std::size_t FormatWideTo(CWideFormatSink& sink, const char16_t* format, FormatArgs args);
