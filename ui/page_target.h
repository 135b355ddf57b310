// Where printed pages go: a page loop asks for a page, draws on its surface in units of its own and
// ends it. Two forms: a PDF file (print to file), and the system printer, whose pages are recorded and
// then handed to the toolkit's print operation when the document ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/draw_surface.h"

class wxPrintData;
class wxPrintDialogData;
class wxWindow;

// The page in device pixels (dots at the target's resolution).
struct PageGeometry {
    std::int32_t dpiX = 0, dpiY = 0;
    std::int32_t width = 0, height = 0;
};

class IPageTarget {
public:
    virtual ~IPageTarget() = default;
    virtual PageGeometry GetGeometry() const = 0;
    virtual bool StartDocument() = 0;
    // A new page whose drawing unit is scale device pixels, with the unit origin at (originX, originY)
    // device pixels; a font of h pixels draws h units tall. Null when the page cannot start.
    virtual IDrawSurface* StartPage(double scale, double originX, double originY) = 0;
    virtual bool EndPage() = 0;
    // False when the document could not be completed (the file or the printer refused it).
    virtual bool EndDocument() = 0;
    // Drops the document: no file is left and nothing is printed.
    virtual void AbortDocument() = 0;
};

// A PDF file at path (stored form) with pages of widthMm x heightMm and dpi device pixels per inch.
std::unique_ptr<IPageTarget> MakePdfPageTarget(const std::u16string& path, std::int32_t dpi, double widthMm,
                                               double heightMm);
// A PDF file with the paper, orientation and quality of the print data.
std::unique_ptr<IPageTarget> MakePdfPageTarget(const std::u16string& path, const wxPrintData& data);
// The printer, paper and quality the print dialog chose; the pages go to the printer when the document
// ends (through the toolkit's print operation, which may show its progress on parent).
std::unique_ptr<IPageTarget> MakePrinterPageTarget(const wxPrintDialogData& data, wxWindow* parent);
