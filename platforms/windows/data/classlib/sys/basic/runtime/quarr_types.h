// The basic types, memory and check macros and the small helpers every generated source uses.
#pragma once

#ifndef UNICODE
    #error "The runtime is built for UNICODE: define UNICODE and _UNICODE."
#endif

#include <windows.h>
#include <tchar.h>
#include <assert.h>
#include <string.h>

typedef signed char S_BYTE;
typedef INT_PTR INT_P;
typedef INT_PTR BOOL_P;

// A function pointer of any signature, cast back by the caller (event handlers, imported functions).
typedef void (*VOID_FUNC) ();

#define inline_  inline

#define ZERO_MEM(p, n)  memset ((p), 0, (n))
#define COPY_MEM(d, s, n)  memcpy ((d), (s), (n))

#ifdef _DEBUG
    #define ASSERT(f)  assert (f)
    #define MSG_ASSERT(f, msg)  assert ((f) && (msg))
    #define _T_DBG(s)  _T (s)
#else
    #define ASSERT(f)  ((void)0)
    #define MSG_ASSERT(f, msg)  ((void)0)
    #define _T_DBG(s)  _T (s)
#endif

// Numbers compared with a tolerance relative to their size.
BOOL IsFloatEqual (FLOAT f1, FLOAT f2);
BOOL IsDoubleEqual (DOUBLE d1, DOUBLE d2);

// A size in pixels at 96 DPI, scaled to the display's resolution in high-DPI programs.
INT QuarrDpiSize (INT nSize);
#define _DPISIZE(n)  QuarrDpiSize (n)
