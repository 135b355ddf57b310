// The runtime class library of generated Windows programs: one header for all of it.
#pragma once

#include "quarr_types.h"
#include "quarr_object.h"
#include "quarr_string.h"
#include "quarr_mem.h"
#include "quarr_stream.h"
#include "quarr_event.h"
#include "quarr_app.h"
#include "quarr_com_dll.h"
#include "quarr_win.h"
