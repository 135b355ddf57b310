// The parameter-name tips of a statement's parameter lines: the name (and type) each line supplies and
// where its popup goes, one record per line in line order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/view/tip_window_list.h"

struct CalledMethodParams;

// One entry per parameter: its name, and its type's display text when withType is set and the type
// parses (else empty).
void CollectParamNameTexts(const CalledMethodParams& called, bool withType, std::vector<std::u16string>& names,
                           std::vector<std::u16string>& types);

// A record per parameter line: right edge x, top y running from firstTop by each line's height (the
// record's y half the line gap below); lines past the parameters repeat the last one when it may repeat,
// else they get none.
std::vector<ParamTipRequest> BuildParamNameTipRecords(const std::vector<std::u16string>& names,
                                                      const std::vector<std::u16string>& types, bool extensible,
                                                      const std::vector<std::int32_t>& lineHeights, std::int64_t x,
                                                      std::int64_t firstTop, std::int32_t lineGap);
