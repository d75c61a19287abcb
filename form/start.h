// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace wave::form {

// How a window starts: the languages it is to speak, best first (--lang's
// or the desktop's), the set-up a link would carry ("zoom=fit"), and
// whether it fills the screen.
struct Start {
  std::vector<std::string> languages;
  std::string setup;
  bool fullScreen = false;
};

}  // namespace wave::form
