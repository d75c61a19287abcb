// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/caption_fit.h"

#include <algorithm>

namespace wave::form {

double FittingSize(
    std::span<const std::string_view> captions, double room, double start,
    double smallest, double step,
    const std::function<double(std::string_view, double)>& width) {
  const auto widest = [&](double size) {
    double most = 0;
    for (const std::string_view c : captions)
      most = std::max(most, width(c, size));
    return most;
  };
  double size = start;
  while (size > smallest && widest(size) > room) {
    size = std::max(smallest, size - step);
  }
  return size;
}

}  // namespace wave::form
