// A scale host with a fixed factor, for tests of windows that scale their sizes.
#pragma once

#include "ui/display_scale.h"

class CFixedScaleHost : public IDpiScaleHost {
public:
    explicit CFixedScaleHost(double scale) : m_scale(scale) {}
    double GetDpiScale() override { return m_scale; }

private:
    double m_scale;
};
