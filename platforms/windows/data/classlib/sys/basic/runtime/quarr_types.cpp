/*
 * Compares floating-point numbers with a tolerance and scales pixel sizes.
 */
#include "quarr_types.h"

#include <math.h>

BOOL IsFloatEqual (FLOAT f1, FLOAT f2)
{
    const FLOAT fScale = fabsf (f1) > fabsf (f2) ? fabsf (f1) : fabsf (f2);
    // The tolerance is fixed at 1e-6 up to magnitude 1 and grows beyond it, to 0.001 at 1000.
    return fabsf (f1 - f2) <= 1e-6f * (fScale > 1.0f ? fScale : 1.0f);
}

BOOL IsDoubleEqual (DOUBLE d1, DOUBLE d2)
{
    const DOUBLE dScale = fabs (d1) > fabs (d2) ? fabs (d1) : fabs (d2);
    return fabs (d1 - d2) <= 1e-12 * (dScale > 1.0 ? dScale : 1.0);
}

INT QuarrDpiSize (INT nSize)
{
#ifdef _QUARR_HIGH_DPI
    static INT s_nDpi = 0;
    if (s_nDpi == 0)
    {
        HDC hdc = GetDC (NULL);
        s_nDpi = hdc != NULL ? GetDeviceCaps (hdc, LOGPIXELSX) : 96;
        if (hdc != NULL)
            ReleaseDC (NULL, hdc);
        if (s_nDpi <= 0)
            s_nDpi = 96;
    }
    // At 144 DPI a size of 10 becomes 15.
    return MulDiv (nSize, s_nDpi, 96);
#else
    return nSize;
#endif
}
