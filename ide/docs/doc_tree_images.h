// CDocTreeImages: the 16 × 16 image list of a documentation tree: the five base images of bitmap 361
// and the icon strips of the document types, each cut into images masked by magenta.
#pragma once

#include <memory>
#include <string>

#include "ide/docs/library_catalogue.h"

class CQuarrDevHost;
class wxBitmap;
class wxImageList;

class CDocTreeImages : public ICatalogueImages {
public:
    CDocTreeImages(CQuarrDevHost& host, const std::string& dataFolder);
    ~CDocTreeImages();

    wxImageList* GetImageList() const { return m_images.get(); }

    void Clear() override;
    bool AddBaseImages() override;
    std::int32_t AddRowImages(const CQDocTypeRow& row, CComObject* component) override;

private:
    // The images of a strip whose width is a positive multiple of 16 and whose height is 16; else none.
    std::int32_t AddStrip(const wxBitmap& strip);

    CQuarrDevHost& m_host;
    std::string m_dataFolder;
    std::unique_ptr<wxImageList> m_images;
};
