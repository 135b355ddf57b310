// The image list of a documentation tree.
#include "ide/docs/doc_tree_images.h"

#include <wx/imaglist.h>

#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/com_q_document.h"
#include "port/os_path.h"
#include "ui/resource_images.h"

namespace {

// Fills one image list with 16-pixel icons cut from horizontal strips, which come from a numbered
// resource or from a bitmap the host shares. Images are appended in call order, so a caller can
// work out their indices from the returned counts, starting after the five base images.
constexpr int kBaseBitmap = 361;
constexpr int kImageSize = 16;
constexpr std::int64_t kRowHostBitmap = 4;  // the row's bitmap is a wxBitmap the host shares

}  // namespace

CDocTreeImages::CDocTreeImages(CQuarrDevHost& host, const std::string& dataFolder)
    : m_host(host),
      m_dataFolder(dataFolder),
      m_images(std::make_unique<wxImageList>(kImageSize, kImageSize, true, 1)) {}

CDocTreeImages::~CDocTreeImages() = default;

void CDocTreeImages::Clear() { m_images->RemoveAll(); }

std::int32_t CDocTreeImages::AddStrip(const wxBitmap& strip) {
    if (!strip.IsOk() || strip.GetHeight() != kImageSize || strip.GetWidth() <= 0 ||
        strip.GetWidth() % kImageSize != 0)
        return 0;
    const std::int32_t count = strip.GetWidth() / kImageSize;
    for (std::int32_t i = 0; i < count; ++i) {
        wxBitmap image = CutStripImage(strip, i, kImageSize);
        // Magenta becomes transparent only where the image brings neither mask nor alpha of its
        // own. SetMask takes ownership of the new mask.
        if (!image.GetMask() && !image.HasAlpha()) image.SetMask(new wxMask(image, wxColour(255, 0, 255)));
        m_images->Add(image);
    }
    return count;
}

bool CDocTreeImages::AddBaseImages() { return AddStrip(LoadResourceImage(m_dataFolder, kBaseBitmap)) == 5; }

std::int32_t CDocTreeImages::AddRowImages(const CQDocTypeRow& row, CComObject* component) {
    if (!row.bitmap) return 0;
    if (row.flags & kRowHostBitmap) return AddStrip(*reinterpret_cast<const wxBitmap*>(row.bitmap));
    CWString path;
    if (!component || !m_host.GetPluginPath(component, path)) return 0;
    std::string folder = ToOsPath(path.GetText());
    // Cuts the extension off the plugin's path: "plugins/abc.dll" gives the resource folder
    // "plugins/abc".
    folder = folder.substr(0, folder.rfind('.'));
    return AddStrip(LoadResourceImage(folder, std::int64_t(row.bitmap)));
}
