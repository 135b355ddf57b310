// The check macro of the runtime's check programs (built with mingw-w64, run under wine): a failed check
// prints "FAILED: <expression> (line N)"; ReportChecks prints "checks passed: N" and gives the number of
// failures as the program's exit code.
#pragma once

static INT s_nPassed = 0, s_nFailed = 0;

static void Check (BOOL bOk, const char* pszWhat, int nLine)
{
    if (bOk)
    {
        s_nPassed++;
        return;
    }
    s_nFailed++;
    char szLine [32];
    wsprintfA (szLine, " (line %d)", nLine);
    QuarrConsoleWriteLine ((CQuarrString (_T ("FAILED: ")) + CQuarrString::sFromUtf8 (pszWhat) + CQuarrString::sFromUtf8 (szLine)).GetText ());
}
#define CHECK(f)  Check ((f) ? TRUE : FALSE, #f, __LINE__)

static int ReportChecks ()
{
    QuarrConsoleWriteLine ((CQuarrString (_T ("checks passed: ")) + CQuarrString::sFromInt (s_nPassed)).GetText ());
    return s_nFailed;
}
