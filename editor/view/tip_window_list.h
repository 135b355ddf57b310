// CTipWindowList: the parameter-name popups one editor window shows beside the arguments of the
// statement at the caret. It reuses, relabels, moves, adds and removes popups so that the screen shows
// exactly the requested set, moves them with the view's scrolling and with the owner window, and
// destroys them. The popups live in screen coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui_geometry.h"

// One popup as the list drives it; destroying the object destroys its window.
class IParamNameTip {
public:
    virtual ~IParamNameTip() = default;
    virtual const std::u16string& GetName() const = 0;
    virtual const std::u16string& GetDataType() const = 0;
    // The last rectangle on the screen.
    virtual const UiRect& GetRect() const = 0;
    // New texts: the popup measures them and places itself with its right edge at x and its top at y.
    virtual void SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x,
                        std::int64_t y) = 0;
    // Shows the popup at the rectangle; one whose rectangle left the editor's client area hides itself.
    virtual void ShowNearRect(const UiRect& rect) = 0;
};

// The part of a popup the list reads: its texts and last rectangle, kept as they are set.
class CTipPopup : public IParamNameTip {
public:
    const std::u16string& GetName() const override { return m_name; }
    const std::u16string& GetDataType() const override { return m_dataType; }
    const UiRect& GetRect() const override { return m_rect; }
    void SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x, std::int64_t y) override;
    void ShowNearRect(const UiRect& rect) override { m_rect = rect; }

protected:
    std::u16string m_name, m_dataType;
    UiRect m_rect;
};

// A tip the editor asks for: the parameter's name, its data type (empty for none), and where the
// popup's right edge and top go on the screen.
struct ParamTipRequest {
    std::u16string name;
    std::u16string dataType;
    std::int64_t x = 0;
    std::int64_t y = 0;
};

class CTipWindowList {
public:
    // Makes a popup for a request (owned by the editor window).
    using TipMaker = std::function<std::unique_ptr<IParamNameTip>(const ParamTipRequest& request)>;

    // The owner's client-area origin on the screen, asked when the popups are placed and followed.
    void SetOwner(std::function<UiPoint()> clientOrigin) { m_clientOrigin = std::move(clientOrigin); }
    void SetTipMaker(TipMaker maker) { m_maker = std::move(maker); }
    // Makes the popups match the requests: the i-th popup serves the i-th request, moved when only
    // its place changed, given new texts when its name changed and left alone when neither did.
    void Update(const ParamTipRequest* requests, std::size_t count);
    // Appends a popup placed by its maker; the list records where the owner stands now.
    void Add(std::unique_ptr<IParamNameTip> popup);
    void MoveAll(std::int32_t dx, std::int32_t dy);
    // Moves every popup by as much as the owner's client origin moved since they were placed.
    void FollowOwner();
    void DestroyAll();
    std::size_t GetCount() const { return m_popups.size(); }
    const IParamNameTip& GetAt(std::size_t index) const { return *m_popups[index]; }

private:
    std::vector<std::unique_ptr<IParamNameTip>> m_popups;
    std::function<UiPoint()> m_clientOrigin;
    TipMaker m_maker;
    UiPoint m_placedOrigin{0, 0};
};
