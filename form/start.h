// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace wave::form {

// How a window starts: the languages it is to speak, best first (--lang's
// or the desktop's), the set-up a link would carry ("zoom=fit"), whether
// it fills the screen, and where its site is.
struct Start {
  std::vector<std::string> languages;
  std::string setup;
  bool fullScreen = false;
  // The site's page for this program (--site=URL), for the QR code.
  std::string site;
};

}  // namespace wave::form
