// Generated program texts for measurements at scale: a package of classes with constants, variables and
// methods whose bodies nest conditions, loops, assignments and calls, with Chinese names throughout.
#pragma once

#include <cstdint>
#include <string>

// The text form (UTF-8) of a program of about `lines` lines; the same arguments give the same bytes.
std::string GenerateProgramText(std::int64_t lines, std::uint32_t seed = 1);
