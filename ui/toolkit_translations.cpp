// Loading the toolkit's translation catalogue.
#include "ui/toolkit_translations.h"

#include <wx/translation.h>

bool UseToolkitTranslations(wxLanguage language) {
    auto* translations = new wxTranslations;
    translations->SetLanguage(language);
    wxTranslations::Set(translations);  // owned by the toolkit from here on
    return translations->AddStdCatalog();
}
