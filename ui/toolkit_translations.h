// The toolkit's own texts (the labels of stock buttons such as OK and Cancel, its standard dialogs) in
// the user's language, from the toolkit's installed translation catalogue.
#pragma once

#include <wx/intl.h>

// Installs the toolkit's catalogue for the language (by default the one the user's environment names);
// the program's locale is left as it is. False when no catalogue for the language is installed.
bool UseToolkitTranslations(wxLanguage language = wxLANGUAGE_DEFAULT);
