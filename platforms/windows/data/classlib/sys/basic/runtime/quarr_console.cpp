/*
 * Writes text to standard output, as UTF-16 to a console and as UTF-8 bytes elsewhere.
 */
#include "quarr_app.h"

void QuarrConsoleWrite (const TCHAR* pszText)
{
    if (pszText == NULL || *pszText == 0)
        return;
    HANDLE hOutput = GetStdHandle (STD_OUTPUT_HANDLE);
    DWORD dwMode, dwWritten;
    // This call succeeds only for a console handle, so its failure marks output redirected to a
    // file or pipe.
    if (GetConsoleMode (hOutput, &dwMode))
    {
        WriteConsoleW (hOutput, pszText, (DWORD)lstrlenW (pszText), &dwWritten, NULL);
        return;
    }
    const CU8String u8 (pszText);
    WriteFile (hOutput, u8.GetText (), (DWORD)u8.GetLength (), &dwWritten, NULL);
}

void QuarrConsoleWriteLine (const TCHAR* pszText)
{
    QuarrConsoleWrite (pszText);
    QuarrConsoleWrite (_T ("\r\n"));
}
