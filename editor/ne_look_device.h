// The device the editor's look is measured on: the screen, or the device a caller puts in its place
// (the tests use fixed-width metrics, so that every width is known without a display).
#pragma once

#include <functional>

#include "ui/text_metrics.h"

// null: the screen again. The device must outlive its use.
void UseNELookDevice(ITextMetrics* device);
// Runs task on the device (on a screen device made for the call when none was put in place).
void WithNELookDevice(const std::function<void(ITextMetrics&)>& task);
