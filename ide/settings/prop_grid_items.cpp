// The settings grid's items: construction from a record, the value in the cell, choices, double-clicks
// and the "..." buttons.
#include "ide/settings/prop_grid_items.h"

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <string>
#include <utility>
#include <vector>

#include "ide/settings/prop_grid.h"
#include "ide/settings/prop_grid_values.h"
#include "ide/settings/setting_prompter.h"
#include "ide/shell/ide_messages.h"
#include "port/wide_crt.h"
#include "ui/colour_property.h"
#include "ui/font_text.h"
#include "ui/wx_convert.h"

namespace {

// Creates the toolkit property that fits a record and converts between its cell and CPropValue.
// CreatePropGridItem picks a class; CBoundProp supplies label, name, help and the link back to the
// record, and the derived classes supply ReadCell and ToCell. The grid finds the link through
// GetPropGridBinding and uses it to re-read values, rebuild choices, step on double-clicks and
// fetch changes. Items do not call setters themselves: button texts go through
// CPropGrid::StoreButtonText, and steps are stored by the grid's double-click handler.
wxString TextForm(const CPropValue& value) {
    WCHAR buffer[CPropValue::kTextBufferUnits];
    return ToWxString(value.ToText(buffer));
}

// A cell without a value gives an empty string, so callers cannot tell it from an empty text here.
std::u16string CellText(const wxPGProperty& property) {
    return property.IsValueUnspecified() ? std::u16string() : FromWxString(property.GetValueAsString());
}

std::vector<std::u16string> ChoiceLabels(const wxPGProperty& property) {
    std::vector<std::u16string> labels;
    const wxPGChoices& choices = property.GetChoices();
    for (unsigned i = 0; i < choices.GetCount(); ++i) labels.push_back(FromWxString(choices.GetLabel(i)));
    return labels;
}

// A choice's value is its index in labels: {"a", "b"} gets 0 and 1. CPickIntProp relies on this
// when it treats the cell's number as a position.
wxPGChoices MakeChoices(const std::vector<std::u16string>& labels) {
    wxPGChoices choices;
    for (std::size_t i = 0; i < labels.size(); ++i) choices.Add(ToWxString(labels[i].c_str()), static_cast<int>(i));
    return choices;
}

// The choice list of a record: its operation's list when it has one, else its static choices.
std::vector<std::u16string> RecordChoices(const CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record,
                                          PropItemChoices operation) {
    CWString list;
    // Both sources are split by the same function, so an operation has to deliver its list in the
    // format of the static choices.
    if (!operation) return SplitChoiceList(record.choices);
    (catalogue.*operation)(record.arg, list);
    return SplitChoiceList(list.GetText());
}

// A toolkit property bound to a record: name, label ("*" for scheme options) and description come from
// the record, the client data points to the binding. An empty cell reads as an empty value; an empty
// value empties the cell (text items show it as an empty text).
template <class Base>
class CBoundProp : public Base, public CPropGridBinding {
public:
    // The value is not set here: SetValue needs the derived class's ToCell, which is still pure
    // virtual while this constructor runs. A derived class therefore has to set its starting value
    // in its own constructor.
    template <typename... A>
    explicit CBoundProp(const EDITING_PROP_ITEM& record, A&&... baseArguments)
        : Base(std::forward<A>(baseArguments)...), CPropGridBinding(&record, true) {
        CWString label;
        if (!IsEmptyText(record.schemeTag)) label.Assign(u"*");
        label.Append(record.caption);
        this->SetLabel(ToWxString(label.GetText()));
        this->SetName(ToWxString(record.key));
        CWString help(record.description);
        if (wcscmp(record.schemeTag, kUiSchemeTag) == 0) help.Append(GetIdeMessageText(kMsgGridUiSchemeNote));
        this->SetHelpString(ToWxString(help.GetText()));
        // Client data is an untyped pointer that GetPropGridBinding casts back to
        // CPropGridBinding*. With two base classes that address can differ from the property's
        // own, so the cast has to happen before the pointer is stored.
        this->SetClientData(static_cast<CPropGridBinding*>(this));
    }
    void GetValue(CPropValue& out) const override {
        // The empty mark is not consulted, only the cell. A text item showing an empty value is
        // thus read through ReadCell, and IsEmpty alone still records that the value was empty.
        if (this->IsValueUnspecified())
            out.Clear();
        else
            ReadCell(this->wxPGProperty::GetValue(), out);
    }
    void SetValue(const CPropValue& value) override {
        // The mark is set first because the next test reads it. An empty value leaves an integer
        // cell unspecified, while a text item gets the text form and keeps the mark.
        SetEmpty(value.GetKind() == CPropValue::kEmpty);
        if (IsEmpty() && !ShowsEmptyText())
            this->SetValueToUnspecified();
        else
            this->wxPGProperty::SetValue(ToCell(value));
    }

protected:
    // Called only for a cell that has a value, so an override can read its type without testing
    // for null.
    virtual void ReadCell(const wxVariant& cell, CPropValue& out) const = 0;
    virtual wxVariant ToCell(const CPropValue& value) const = 0;
    virtual bool ShowsEmptyText() const { return false; }
};

class CIntProp final : public CBoundProp<wxIntProperty> {
public:
    CIntProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CBoundProp(record) { SetValue(value); }
    using CBoundProp::SetValue;
    // False tells the toolkit that nothing changed, and it covers both unreadable text and an
    // equal number. With 12 in the cell, typing 12 gives false, while 13 replaces the variant and
    // gives true.
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override {
        std::int32_t read = 0;
        if (!ParseIntItemText(FromWxString(text).c_str(), read)) return false;
        if (!variant.IsNull() && variant.GetLong() == read) return false;
        variant = static_cast<long>(read);
        return true;
    }

protected:
    void ReadCell(const wxVariant& cell, CPropValue& out) const override {
        out.SetInt(static_cast<std::int32_t>(cell.GetLong()));
    }
    wxVariant ToCell(const CPropValue& value) const override { return static_cast<long>(value.ToInt64()); }
};

class CDoubleProp : public CBoundProp<wxFloatProperty> {
public:
    CDoubleProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CDoubleProp(record, value, false) {}
    using CBoundProp::SetValue;
    // Display uses the item text format that StringToValue parses, so a shown number can be edited
    // and read back.
    wxString ValueToString(wxVariant& value, int) const override {
        CWString text;
        return value.IsNull() ? wxString() : ToWxString(FormatRealItemText(value.GetDouble(), text));
    }
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override {
        double read = 0;
        if (!ParseRealItemText(FromWxString(text).c_str(), read)) return false;
        // The clamp comes before the comparison: 1.5 typed into an intensity cell that holds 1
        // becomes 1 and counts as no change.
        read = Adjust(read);
        if (!variant.IsNull() && variant.GetDouble() == read) return false;
        variant = read;
        return true;
    }

protected:
    // clamp: values are intensities of 0 to 1.
    CDoubleProp(const EDITING_PROP_ITEM& record, const CPropValue& value, bool clamp)
        : CBoundProp(record), m_clamp(clamp) {
        // ToCell already needs m_clamp here, which the initialiser list has set. A virtual
        // override in CIntensityProp would not yet be in effect during this constructor, whereas
        // the flag is.
        SetValue(value);
    }
    void ReadCell(const wxVariant& cell, CPropValue& out) const override { out.SetReal(Adjust(cell.GetDouble())); }
    wxVariant ToCell(const CPropValue& value) const override { return Adjust(value.ToDouble()); }

private:
    // Applied on the way into the cell, on typing and on the way out, so an out-of-range option is
    // both shown and stored clamped. Only CIntensityProp turns it on.
    double Adjust(double value) const { return m_clamp ? ClampIntensity(value) : value; }

    bool m_clamp;
};

class CIntensityProp final : public CDoubleProp {
public:
    CIntensityProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CDoubleProp(record, value, true) {}
};

class CBoolProp final : public CBoundProp<wxBoolProperty> {
public:
    CBoolProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CBoundProp(record) { SetValue(value); }
    using CBoundProp::SetValue;
    bool StepOnDoubleClick() override {
        // A cell without a value counts as false, so the first double-click makes it true.
        const bool truth = !IsValueUnspecified() && wxPGProperty::GetValue().GetBool();
        wxPGProperty::SetValue(!truth);
        return true;
    }

protected:
    void ReadCell(const wxVariant& cell, CPropValue& out) const override { out.SetBool(cell.GetBool()); }
    wxVariant ToCell(const CPropValue& value) const override { return value.ToBool(); }
};

// Text items: the value's text form in the cell; a "..." button where the kind has one.
class CTextProp : public CBoundProp<wxStringProperty> {
public:
    CTextProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CBoundProp(record) { SetValue(value); }
    using CBoundProp::SetValue;
    const wxPGEditor* DoGetEditorClass() const override {
        return HasButton() ? wxPGEditor_TextCtrlAndButton : wxPGEditor_TextCtrl;
    }
    // The click runs inside RunButton, which guards against storing twice. The result is false
    // even after a new text, because StoreButtonText has already set and stored it and the toolkit
    // has nothing left to commit.
    bool OnEvent(wxPropertyGrid* propGrid, wxWindow* primary, wxEvent& event) override {
        CPropGrid* grid = CPropGrid::FromGrid(propGrid);
        if (event.GetEventType() != wxEVT_BUTTON || !grid || !HasButton()) return false;
        grid->RunButton(*this, [&] { OnButton(*grid, primary); });
        return false;
    }

protected:
    void ReadCell(const wxVariant& cell, CPropValue& out) const override {
        out.SetText(FromWxString(cell.GetString()).c_str());
    }
    wxVariant ToCell(const CPropValue& value) const override { return TextForm(value); }
    bool ShowsEmptyText() const override { return true; }
    // Plain text items have a button only if their record names an edit function. Font and path
    // items bring their own dialogs and override this.
    virtual bool HasButton() const { return GetItem()->editButton != nullptr; }
    virtual void OnButton(CPropGrid& grid, wxWindow* editor) {
        CEditingPropTable* catalogue = grid.GetTable();
        if (!catalogue) return;
        // The edit function works on a copy, so the cell stays as it was when the function returns
        // false. The editor control is handed over as the window, or the grid when there is none.
        CWString text(CellText(*this).c_str());
        if ((catalogue->*GetItem()->editButton)(GetItem()->arg, text, editor ? editor : &grid))
            grid.StoreButtonText(*this, text.GetText());
    }
};

// The option stays a text throughout: the cell is parsed into a LOGFONTW to start the dialog, and
// the chosen font is formatted back. Cancelling stores nothing.
class CFontProp final : public CTextProp {
public:
    using CTextProp::CTextProp;

protected:
    bool HasButton() const override { return true; }
    void OnButton(CPropGrid& grid, wxWindow*) override {
        LOGFONTW font, chosen;
        ParseFontText(CellText(*this).c_str(), nullptr, font);
        if (!grid.GetPrompter().ChooseFont(font, (GetItem()->flags & kPropItemFixedPitchFonts) != 0, chosen))
            return;
        CWString text;
        grid.StoreButtonText(*this, FormatFontText(chosen, text));
    }
};

// File and folder items: the dialog starts at the cell's path and keeps its "{extra}" part.
class CPathItemProp : public CTextProp {
protected:
    CPathItemProp(const EDITING_PROP_ITEM& record, const CPropValue& value, bool folder)
        : CTextProp(record, value), m_folder(folder) {
        // For these items the record's choices field is the source of the file filter, not a list
        // of values. The folder dialog does not use it.
        BuildFileItemFilter(record.choices, GetIdeMessageText(kMsgGridAllFilesFilter), m_filter);
    }
    bool HasButton() const override { return true; }
    void OnButton(CPropGrid& grid, wxWindow*) override {
        CWString path, extra, start, chosen, text;
        SplitPathItemText(CellText(*this).c_str(), path, extra);
        // The same base folder and relative flag serve to find the dialog's start and to turn the
        // pick back into item text; if they differed, the stored path would be resolved against
        // the wrong place.
        const bool relative = IsRelativePathItem(GetItem()->editorKind, grid.GetBaseFolder());
        PathItemStart(path.GetText(), grid.GetBaseFolder(), relative, start);
        const std::int32_t kind = GetItem()->editorKind;
        const bool picked = m_folder ? grid.GetPrompter().ChooseFolder(start.GetText(), chosen)
                                     : grid.GetPrompter().ChooseFile(kind == 8 || kind == 10, m_filter.GetText(),
                                                                     kEmptyText, start.GetText(), chosen);
        // A pick alone is not enough: PathItemTextAfterPick can also decline, and then the cell
        // keeps its text.
        if (picked && PathItemTextAfterPick(chosen.GetText(), start.GetText(), grid.GetBaseFolder(), relative,
                                            extra.GetText(), text))
            grid.StoreButtonText(*this, text.GetText());
    }

private:
    bool m_folder;
    CWString m_filter;
};

class CFileNameProp final : public CPathItemProp {
public:
    CFileNameProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CPathItemProp(record, value, false) {}
};

class CPathNameProp final : public CPathItemProp {
public:
    CPathNameProp(const EDITING_PROP_ITEM& record, const CPropValue& value) : CPathItemProp(record, value, true) {}
};

// An integer shown as the choice at its position ("%d. %s"); choice values are positions.
class CPickIntProp final : public CBoundProp<wxEnumProperty> {
public:
    CPickIntProp(CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record, const CPropValue& value)
        : CBoundProp(record) {
        // The choices must exist before the range test. With three choices, value 2 selects
        // position 2; if choices count from -1 it would be position 3, which is out of range, so
        // the cell stays unspecified.
        SetChoices(BuildChoices(catalogue));
        SetEmpty(value.GetKind() == CPropValue::kEmpty);
        const std::int64_t position = value.ToInt64() + (FromMinusOne() ? 1 : 0);
        if (!IsEmpty() && position >= 0 && position < GetChoices().GetCount())
            SetChoiceSelection(static_cast<int>(position));
        else
            SetValueToUnspecified();
    }
    // Without choices there is no position to select, so the cell is left without a value, but the
    // empty mark still follows the option.
    void SetValue(const CPropValue& value) override {
        if (GetChoices().GetCount() > 0) return CBoundProp::SetValue(value);
        SetEmpty(value.GetKind() == CPropValue::kEmpty);
        SetValueToUnspecified();
    }
    void RefreshChoices(const CEditingPropTable& catalogue) override {
        // Without an operation the list is the record's static one, which does not change.
        if (!GetItem()->intChoices) return;
        // Taken before the list is replaced, since the same position may then stand for another
        // choice. The shown text is looked up among the new labels; as labels include their
        // number, a choice that moved does not match, and without a match no selection is made
        // here.
        const std::u16string shown = CellText(*this);
        SetChoices(BuildChoices(catalogue));
        const std::vector<std::u16string> labels = ChoiceLabels(*this);
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == shown) SetChoiceSelection(static_cast<int>(i));
    }
    bool StepOnDoubleClick() override {
        const int next = NextChoicePosition(ChoiceLabels(*this), CellText(*this).c_str());
        // With no next choice the step is refused, and the grid stores nothing.
        if (next < 0) return false;
        SetChoiceSelection(next);
        return true;
    }

protected:
    void ReadCell(const wxVariant& cell, CPropValue& out) const override {
        // The cell holds a position, not the option's value, so the offset of lists counting from
        // -1 is taken out again here.
        out.SetInt(PickIntValue(static_cast<int>(cell.GetLong()), FromMinusOne()));
    }
    wxVariant ToCell(const CPropValue& value) const override {
        return static_cast<long>(
            PickIntPosition(value.ToInt64(), FromMinusOne(), static_cast<int>(GetChoices().GetCount())));
    }

private:
    // With this flag position 0 stands for -1 and position 1 for 0. Reading, showing and numbering
    // the choices all ask here, because the number in a label has to agree with the value stored
    // for it.
    bool FromMinusOne() const { return (GetItem()->flags & kPropItemChoicesFromMinusOne) != 0; }
    wxPGChoices BuildChoices(const CEditingPropTable& catalogue) const {
        return MakeChoices(NumberIntChoices(RecordChoices(catalogue, *GetItem(), GetItem()->intChoices),
                                            FromMinusOne()));
    }
};

// A text chosen from a list; editor kind 6 also takes typed text.
class CPickTextProp final : public CBoundProp<wxEditEnumProperty> {
public:
    CPickTextProp(CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record, const CPropValue& value)
        : CBoundProp(record) {
        SetChoices(MakeChoices(RecordChoices(catalogue, record, record.textChoices)));
        SetValue(value);
    }
    using CBoundProp::SetValue;
    void RefreshChoices(const CEditingPropTable& catalogue) override {
        // The cell holds the chosen text itself, not a position, so nothing is looked up again
        // after the list changes, unlike in CPickIntProp.
        if (GetItem()->textChoices) SetChoices(MakeChoices(RecordChoices(catalogue, *GetItem(), GetItem()->textChoices)));
    }
    bool StepOnDoubleClick() override {
        const std::vector<std::u16string> labels = ChoiceLabels(*this);
        const int next = NextChoicePosition(labels, CellText(*this).c_str());
        if (next < 0) return false;
        // Sets the label as the cell's text; the grid's double-click handler then stores it.
        wxPGProperty::SetValue(ToWxString(labels[next].c_str()));
        return true;
    }
    const wxPGEditor* DoGetEditorClass() const override {
        return GetItem()->editorKind == 6 ? wxPGEditor_ComboBox : wxPGEditor_Choice;
    }
    // A choice picked in the list gives its text.
    bool IntToValue(wxVariant& variant, int number, int) const override {
        // A number outside the list is refused. Picking the label already in the cell also returns
        // false, so it does not count as a change.
        if (number < 0 || number >= static_cast<int>(GetChoices().GetCount())) return false;
        const wxString label = GetChoices().GetLabel(number);
        if (!variant.IsNull() && variant.GetString() == label) return false;
        variant = label;
        return true;
    }

protected:
    // Reads the text the property shows and leaves the passed variant unused.
    void ReadCell(const wxVariant&, CPropValue& out) const override { out.SetText(CellText(*this).c_str()); }
    wxVariant ToCell(const CPropValue& value) const override { return TextForm(value); }
    bool ShowsEmptyText() const override { return true; }
};

class CColorProp final : public CBoundProp<CMyPropertyGridColorProperty> {
public:
    CColorProp(const EDITING_PROP_ITEM& record, const CPropValue& value)
        : CBoundProp(record, wxString(), static_cast<COLORREF>(value.ToInt64())) {
        EnableOtherButton(GetIdeMessageText(kMsgGridOtherColour));
        // The base class already has the colour, but only this call sets the empty mark and, for
        // an empty value, leaves the cell unspecified.
        SetValue(value);
    }
    using CBoundProp::SetValue;

protected:
    void ReadCell(const wxVariant& cell, CPropValue& out) const override {
        out.SetInt(static_cast<std::int32_t>(cell.GetLong()));
    }
    wxVariant ToCell(const CPropValue& value) const override { return static_cast<long>(value.ToInt64()); }
};

}  // namespace

// Relies on client data being either null or a pointer set by CBoundProp, because the cast is
// unchecked. Code that attaches other client data to a property in this grid would break it. Group
// captions have none and give null.
CPropGridBinding* GetPropGridBinding(const wxPGProperty* property) {
    return property ? static_cast<CPropGridBinding*>(property->GetClientData()) : nullptr;
}

// The read-only flag wins, and the record's function is then not asked. A record without a
// function is enabled. The state of parent items is not considered here; RefreshItem adds that.
bool IsPropGridItemEnabled(const CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record) {
    if (record.flags & kPropItemReadOnly) return false;
    return !record.isEnabled || (catalogue.*record.isEnabled)(record.arg, &record);
}

// Gives null for a hidden record and for the class kNone, so the caller has to skip those.
// Otherwise the new property belongs to the caller until it is added to a grid.
wxPGProperty* CreatePropGridItem(CEditingPropTable& catalogue, const EDITING_PROP_ITEM& record) {
    if (record.flags & kPropItemHidden) return nullptr;
    const bool enabled = IsPropGridItemEnabled(catalogue, record);
    CPropValue value;
    // The value is read before construction because the item constructors take it as their
    // starting value.
    if (record.getter) (catalogue.*record.getter)(record.arg, value, nullptr);
    wxPGProperty* item = nullptr;
    switch (ChoosePropGridItemClass(record)) {
        case PropGridItemClass::kInt:
            item = new CIntProp(record, value);
            break;
        case PropGridItemClass::kDouble:
            item = new CDoubleProp(record, value);
            break;
        case PropGridItemClass::kIntensity:
            item = new CIntensityProp(record, value);
            break;
        case PropGridItemClass::kBool:
            item = new CBoolProp(record, value);
            break;
        case PropGridItemClass::kText:
            item = new CTextProp(record, value);
            break;
        case PropGridItemClass::kFont:
            item = new CFontProp(record, value);
            break;
        case PropGridItemClass::kPickInt:
            item = new CPickIntProp(catalogue, record, value);
            break;
        case PropGridItemClass::kPickText:
            item = new CPickTextProp(catalogue, record, value);
            break;
        case PropGridItemClass::kFileName:
            item = new CFileNameProp(record, value);
            break;
        case PropGridItemClass::kPathName:
            item = new CPathNameProp(record, value);
            break;
        case PropGridItemClass::kColour:
            item = new CColorProp(record, value);
            break;
        case PropGridItemClass::kNone:
            break;
    }
    // The item is not in a grid yet, so its state is set on the property itself; later refreshes
    // go through the grid's EnableProperty.
    if (item && !enabled) item->Enable(false);
    return item;
}
