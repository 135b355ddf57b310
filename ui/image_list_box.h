// CImageListBox: an own-drawn list box whose entries carry an image, a 64-bit value and a grey state;
// a grey entry swallows double-clicks, every other double-click goes on to the owner.
#pragma once

#include <wx/vlbox.h>

#include <cstdint>
#include <vector>

#include "ui/image_list_paint.h"

class wxImageList;

class CImageListBox : public wxVListBox, protected IImageListEntryPainter {
public:
    CImageListBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

    // The new entry's index, or the list's error code (then no block is taken).
    std::int64_t AddItem(const WCHAR* text, std::int64_t image, std::uint64_t value);
    // Takes the entry and its block out; the selection stays on the same entries. The remaining count, or
    // kListBoxError for an index outside the list.
    std::int64_t DeleteItem(std::int64_t index);
    // Puts a fresh entry (first image, no flags) with the text and value in place of the entry at index,
    // selected again when the old one was; its index, or kListBoxError when the index is outside the list.
    std::int64_t ReplaceItem(std::int64_t index, const WCHAR* text, std::uint64_t value);
    // The entry's value; 0 for an entry without a block.
    std::uint64_t GetItemValue(std::int64_t index) const { return m_entries.GetItemValue(index); }
    // The entry's object, the key FindItemByKey finds it by: kListBoxError for an index outside the
    // list, else 1.
    std::int64_t SetItemObject(std::int64_t index, std::uint64_t object) {
        return m_entries.SetItemObject(index, object);
    }
    // The first entry whose object is key (0 for an entry whose object was never set); -1 for none.
    std::int64_t FindItemByKey(std::uint64_t key) const { return m_entries.FindItemByKey(key); }
    // Clears (enabled) or sets the entry's grey state; false when nothing changed. redraw repaints the list.
    bool SetItemEnabled(std::int64_t index, bool enabled, bool redraw);
    // The width that shows every entry without cutting it.
    std::int32_t GetIdealWidth();

    // The image list the entries' images come from (not owned; null: none).
    void SetImageList(wxImageList* images);
    void SetExtraHeight(std::int32_t extra) { m_extraHeight = extra; }
    void SetFocusOnTextOnly(bool textOnly) { m_look.focusOnTextOnly = textOnly; }

    const CImageListEntries& GetEntries() const { return m_entries; }
    CImageListEntries& GetEntries() { return m_entries; }
    const ImageListLook& GetLook() const { return m_look; }
    // Draws one row on a surface in the list's font: what painting does for every visible row.
    void DrawEntry(IDrawSurface& surface, std::int64_t index, const UiRect& row, ImageListRowState state);

protected:
    // Draws the image from the image list at the image rectangle's top-left corner, transparently.
    void DrawItemImage(std::int64_t index, IDrawSurface& surface, const UiRect& row, const UiRect& image,
                       std::int64_t imageIndex, bool grey, bool selected) override;
    void DrawItemText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect, COLORREF textColour,
                      COLORREF markColour, std::int64_t value) override;

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    // The row's background belongs to OnDrawItem.
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
    wxCoord OnMeasureItem(size_t row) const override;

private:
    void OnDoubleClick(wxMouseEvent& event);
    void SelectListFont(IDrawSurface& surface) const;
    // The selected indices, and a selection set again after the entries from index on moved by shift.
    std::vector<std::int64_t> GetSelectedIndices() const;
    void RestoreSelection(const std::vector<std::int64_t>& selected, std::int64_t index, std::int64_t shift);

    CImageListEntries m_entries;
    ImageListLook m_look;
    wxImageList* m_images = nullptr;
    std::int32_t m_extraHeight = 0;
};
