// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace wave::form {

// The largest size, from `start` down in `step`s and never below
// `smallest`, at which every caption is at most `room` wide as `width`
// measures it at that size. Buttons of one width share it, so that the
// longest caption decides and they keep one look; a label alone is shown
// whole.
double FittingSize(
    std::span<const std::string_view> captions, double room, double start,
    double smallest, double step,
    const std::function<double(std::string_view, double)>& width);

}  // namespace wave::form
